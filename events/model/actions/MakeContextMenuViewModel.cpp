#include "events/model/actions/MakeContextMenuViewModel.h"

namespace vantor {

std::optional<AnyContextMenuViewModel>
makeContextMenuViewModel(const EventModel& event, std::shared_ptr<const DateProviding> dateProvider,
                         std::shared_ptr<const CalendarServiceProviding> calendarService,
                         std::shared_ptr<WorkspaceServiceProviding> workspace, ContextMenuSource source) {
    if (event.type.isReminder()) {
        return AnyContextMenuViewModel(std::make_shared<ReminderOptionsViewModel>(
            event, std::move(dateProvider), std::move(calendarService), std::move(workspace), source));
    }
    auto model = EventOptionsViewModel::make(event, std::move(dateProvider), std::move(calendarService),
                                             std::move(workspace), source);
    if (!model) {
        return std::nullopt;
    }
    return AnyContextMenuViewModel(std::shared_ptr<ContextMenuViewModel<EventAction>>(std::move(model)));
}

} // namespace vantor
