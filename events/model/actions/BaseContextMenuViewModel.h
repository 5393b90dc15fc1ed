#pragma once

#include <exception>
#include <utility>
#include <vector>

#include "core/streams/SubjectPair.h"
#include "events/model/actions/ContextMenuViewModel.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observer.h"
#include "platform/rx/PublishSubject.h"

namespace vantor {

// The context-menu view model that the event and reminder menus derive from: the subclass
// fills `items_` in its constructor and says in `perform` how an action is done.
template <ContextMenuAction Action>
class BaseContextMenuViewModel : public ContextMenuViewModel<Action> {
public:
    const std::vector<ContextMenuViewModelItem<Action>>& items() const override { return items_; }

    rx::Observable<ContextMenuResult<Action>> actionCallback() const override { return actionCallback_; }

    // Subscribes to `perform` at once, on the calling thread. Each element of that stream
    // reports the action as done; a failure reports the action with its error. Neither ends
    // `actionCallback`, so a later action of the same menu is reported too. The subscription
    // belongs to the view model and ends at the latest with it.
    void triggerAction(const Action& action) override {
        const rx::Observer<ContextMenuResult<Action>> report = actionCallbackObserver_;
        disposeBag_.insert(perform(action).subscribe(
            [report, action](const rx::Unit&) {
                report.onNext(ContextMenuResult<Action>{action, nullptr});
            },
            [report, action](std::exception_ptr error) {
                report.onNext(ContextMenuResult<Action>{action, std::move(error)});
            }));
    }

protected:
    BaseContextMenuViewModel() : BaseContextMenuViewModel(makeSubjectPair<ContextMenuResult<Action>>()) {}

    // One element when the action's work is done, or a failure.
    virtual rx::Observable<rx::Unit> perform(const Action& action) = 0;

    std::vector<ContextMenuViewModelItem<Action>> items_;

private:
    using SubjectPair =
        std::pair<rx::PublishSubject<ContextMenuResult<Action>>, rx::Observer<ContextMenuResult<Action>>>;

    explicit BaseContextMenuViewModel(SubjectPair pair) :
          actionCallback_(std::move(pair.first)), actionCallbackObserver_(std::move(pair.second)) {}

    rx::PublishSubject<ContextMenuResult<Action>> actionCallback_;
    rx::Observer<ContextMenuResult<Action>> actionCallbackObserver_;
    rx::DisposeBag disposeBag_;
};

} // namespace vantor
