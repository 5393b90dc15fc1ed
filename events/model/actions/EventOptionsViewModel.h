#pragma once

#include <memory>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/model/EventModel.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "events/model/actions/BaseContextMenuViewModel.h"
#include "events/model/actions/ContextMenuSource.h"
#include "events/model/actions/EventAction.h"

namespace vantor {

// The context menu of an event or a birthday: "Open" from the list and the menu bar,
// "Skip" from the menu bar, and the answers the user has not given yet to an invitation.
class EventOptionsViewModel : public BaseContextMenuViewModel<EventAction> {
public:
    // None when the menu would have no entry (an unanswerable event in the details popover).
    static std::shared_ptr<EventOptionsViewModel> make(EventModel event,
                                                       std::shared_ptr<const DateProviding> dateProvider,
                                                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                                                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                                                       ContextMenuSource source);

    EventOptionsViewModel(EventModel event, std::shared_ptr<const DateProviding> dateProvider,
                          std::shared_ptr<const CalendarServiceProviding> calendarService,
                          std::shared_ptr<WorkspaceServiceProviding> workspace, ContextMenuSource source);

    // Hands the event's "ical://ekevent/..." link to the workspace.
    virtual void openInCalendar();

protected:
    rx::Observable<rx::Unit> perform(const EventAction& action) override;

private:
    const EventModel event_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const std::shared_ptr<const CalendarServiceProviding> calendarService_;
    const std::shared_ptr<WorkspaceServiceProviding> workspace_;
};

} // namespace vantor
