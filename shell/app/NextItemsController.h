#pragma once

#include <memory>
#include <vector>

#include <QObject>

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Scheduler.h"

class QMenu;

namespace vantor {
class EventDetailsViewModel;
class NextEventView;
class NextEventViewModel;
class NextItemContextMenu;
class SettingsViewModel;
namespace controls {
class Popover;
}
namespace statusbar {
class StatusItem;
}
} // namespace vantor

namespace vantor::shell {

// The next-event and next-reminder items' wiring: each item shows its model through its view
// (or, in a tray, as a label, a tool tip and countdown squares), shows while switched on and
// there is an item, opens the item's details on a left click and pops up its menu on a right
// click. Main thread only.
class NextItemsController final : public QObject {
public:
    // `isShowingDetails`: whether a details popover is shown; a left click waits until none is.
    NextItemsController(const SettingsViewModel& settings, rx::BehaviorSubject<bool> isShowingDetails,
                        rx::SchedulerPtr mainAsyncScheduler);
    ~NextItemsController() override;
    NextItemsController(const NextItemsController&) = delete;
    NextItemsController& operator=(const NextItemsController&) = delete;

    // Wires one item to its model and its view; all three outlive the controller.
    void setUpItem(statusbar::StatusItem& item, NextEventViewModel& viewModel, NextEventView& view);

    // The details popover of a next item, while it exists.
    controls::Popover* details(const statusbar::StatusItem& item) const;
    // The context menu of a next item, from its latest right click, while it exists.
    QMenu* menu(const statusbar::StatusItem& item) const;

private:
    // Per next item: its clicks, its click gate, details popover and latest context menu.
    struct NextItem;

    // Remembers the press that closed an item's details as they hide.
    bool eventFilter(QObject* watched, QEvent* event) override;

    void showEventDetails(NextItem& state, std::shared_ptr<EventDetailsViewModel> details);
    // Pops the shown item's menu up below the item.
    static void showContextMenu(NextItem& state);
    const NextItem* find(const statusbar::StatusItem& item) const;

    const SettingsViewModel& settings_;
    rx::BehaviorSubject<bool> isShowingDetails_;
    rx::SchedulerPtr mainAsyncScheduler_;
    std::vector<std::unique_ptr<NextItem>> items_;
    rx::DisposeBag disposeBag_;
};

} // namespace vantor::shell
