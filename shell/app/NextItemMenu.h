#pragma once

#include <memory>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/model/EventModel.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "events/model/actions/MakeContextMenuViewModel.h"
#include "platform/rx/Observer.h"
#include "shell/next/model/NextItemSeams.h"

namespace vantor {
class PopoverSettings;
}

namespace vantor::shell {

// The context menu of the item shown by the next-event or next-reminder status item: the
// menu bar's menu model of that item, whose skips the next-item model listens to.
class NextItemMenu final : public NextItemContextMenu {
public:
    explicit NextItemMenu(AnyContextMenuViewModel viewModel);

    // The menu of an item shown in the menu bar; null when the item gets none.
    static std::shared_ptr<NextItemMenu> make(const EventModel& item, std::shared_ptr<const DateProviding> dateProvider,
                                              std::shared_ptr<const CalendarServiceProviding> calendarService,
                                              std::shared_ptr<WorkspaceServiceProviding> workspace);

    // One value for every "Skip" chosen in the menu. A failed answer to an invitation is
    // reported by the menu as a value of its own, so it never ends the skips: a later skip of
    // the same item still counts.
    rx::Observable<rx::Unit> skipActions() const override;

    const AnyContextMenuViewModel& viewModel() const { return viewModel_; }

private:
    AnyContextMenuViewModel viewModel_;
};

// What the next-item models make their items' menus and details with, over the services they
// act through; the details report to `isShowingDetails` whether they are shown.
NextItemMenuFactory nextItemMenus(std::shared_ptr<const DateProviding> dateProvider,
                                  std::shared_ptr<const CalendarServiceProviding> calendarService,
                                  std::shared_ptr<WorkspaceServiceProviding> workspace);
NextItemDetailsFactory nextItemDetails(std::shared_ptr<const DateProviding> dateProvider,
                                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                                       std::shared_ptr<const PopoverSettings> settings,
                                       rx::Observer<bool> isShowingDetails);

} // namespace vantor::shell
