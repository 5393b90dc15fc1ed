#pragma once

#include <concepts>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "events/model/actions/ContextMenuImage.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace vantor {

// What an action type of a context menu offers: equality, an optional image and a title.
template <class A>
concept ContextMenuAction = std::equality_comparable<A> && requires(const A& action) {
    { action.image() } -> std::convertible_to<std::optional<ContextMenuImage>>;
    { action.title() } -> std::convertible_to<std::string>;
};

// One entry of a menu: an action, or a separator.
template <ContextMenuAction Action>
class ContextMenuViewModelItem {
public:
    static ContextMenuViewModelItem action(Action value) { return ContextMenuViewModelItem(std::move(value)); }
    static ContextMenuViewModelItem separator() { return ContextMenuViewModelItem(); }

    bool isSeparator() const { return !action_.has_value(); }
    // The entry's action; none for a separator.
    const std::optional<Action>& actionValue() const { return action_; }

    friend bool operator==(const ContextMenuViewModelItem&, const ContextMenuViewModelItem&) = default;

private:
    ContextMenuViewModelItem() = default;
    explicit ContextMenuViewModelItem(Action value) : action_(std::move(value)) {}

    std::optional<Action> action_;
};

// How one chosen action ended: its work finished, or it failed with `error`. A failure is
// reported like a success, as a value, so that the actions chosen after it are still
// reported.
template <ContextMenuAction Action>
struct ContextMenuResult {
    Action action;
    std::exception_ptr error; // none when the work finished

    bool succeeded() const { return error == nullptr; }
    // The failure's message; empty for a success.
    std::string errorMessage() const {
        if (!error) {
            return {};
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            return failure.what();
        } catch (...) {
            return "Unknown error";
        }
    }
};

// A menu's view model over one action type: its entries in menu order, the stream of
// chosen actions with how each ended, and the running of an action.
template <ContextMenuAction Action>
class ContextMenuViewModel {
public:
    using ActionType = Action;

    virtual ~ContextMenuViewModel() = default;

    virtual const std::vector<ContextMenuViewModelItem<Action>>& items() const = 0;
    // One result for every chosen action, once its work has finished or failed. Never ends
    // while the view model lives.
    virtual rx::Observable<ContextMenuResult<Action>> actionCallback() const = 0;
    virtual void triggerAction(const Action& action) = 0;
};

} // namespace vantor
