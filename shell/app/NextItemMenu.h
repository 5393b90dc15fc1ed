#pragma once

#include <memory>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/model/EventModel.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "events/model/actions/MakeContextMenuViewModel.h"
#include "shell/next/model/NextItemSeams.h"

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

} // namespace vantor::shell
