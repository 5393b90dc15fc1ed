#pragma once

#include <memory>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/model/EventModel.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "events/model/actions/BaseContextMenuViewModel.h"
#include "events/model/actions/ContextMenuSource.h"
#include "events/model/actions/ReminderAction.h"

namespace vantor {

// The delays of the remind entries, in menu order: 5, 15 and 30 minutes, 1 hour, 1 day, each
// a single field.
std::vector<DateComponents> reminderDelays();

// The context menu of a reminder, from every source: "Open" (not in the details popover),
// "Complete", and making it due again in 5, 15 or 30 minutes, 1 hour or 1 day.
class ReminderOptionsViewModel : public BaseContextMenuViewModel<ReminderAction> {
public:
    ReminderOptionsViewModel(EventModel event, std::shared_ptr<const DateProviding> dateProvider,
                             std::shared_ptr<const CalendarServiceProviding> calendarService,
                             std::shared_ptr<WorkspaceServiceProviding> workspace, ContextMenuSource source);

protected:
    rx::Observable<rx::Unit> perform(const ReminderAction& action) override;

private:
    const EventModel event_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const std::shared_ptr<const CalendarServiceProviding> calendarService_;
    const std::shared_ptr<WorkspaceServiceProviding> workspace_;
};

} // namespace vantor
