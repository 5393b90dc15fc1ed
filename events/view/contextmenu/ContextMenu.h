#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QString>

#include "events/model/actions/MakeContextMenuViewModel.h"
#include "events/view/contextmenu/ContextMenuIcon.h"

namespace vantor {

// A menu item standing for one action: its title and image are the action's, and choosing it
// calls `trigger` with the action.
template <ContextMenuAction Action>
class ContextMenuItem final : public QAction {
public:
    ContextMenuItem(Action value, std::function<void(const Action&)> trigger, QObject* parent) :
          QAction(QString::fromStdString(value.title()), parent), value_(std::move(value)),
          trigger_(std::move(trigger)) {
        if (const auto image = value_.image()) {
            setIcon(contextMenuIcon(*image));
        }
        connect(this, &QAction::triggered, this, [this] { selected(); });
    }

    const Action& value() const { return value_; }
    void selected() { trigger_(value_); }

private:
    Action value_;
    std::function<void(const Action&)> trigger_;
};

// The menu of a context-menu view model: one item per action, a separator for each
// separator entry. Its items hold the view model, so it lives at least as long as they do.
template <class ViewModel>
class ContextMenu final : public QMenu {
public:
    using Action = typename ViewModel::ActionType;

    explicit ContextMenu(std::shared_ptr<ViewModel> viewModel, QWidget* parent = nullptr) : QMenu(QString(), parent) {
        for (const auto& entry : viewModel->items()) {
            if (entry.isSeparator()) {
                addSeparator();
                continue;
            }
            addAction(new ContextMenuItem<Action>(
                *entry.actionValue(), [viewModel](const Action& action) { viewModel->triggerAction(action); }, this));
        }
    }
};

// The menu of either kind of view model.
inline std::unique_ptr<QMenu> makeContextMenu(const AnyContextMenuViewModel& viewModel, QWidget* parent = nullptr) {
    return std::visit(
        [parent](const auto& model) -> std::unique_ptr<QMenu> {
            using Model = typename std::decay_t<decltype(model)>::element_type;
            return std::make_unique<ContextMenu<Model>>(model, parent);
        },
        viewModel);
}

} // namespace vantor
