#pragma once

#include <memory>
#include <optional>
#include <variant>

#include "events/model/actions/EventOptionsViewModel.h"
#include "events/model/actions/ReminderOptionsViewModel.h"

namespace vantor {

// A context menu's view model of either action type.
using AnyContextMenuViewModel = std::variant<std::shared_ptr<ContextMenuViewModel<EventAction>>,
                                             std::shared_ptr<ContextMenuViewModel<ReminderAction>>>;

// The menu of an item shown at a place: a reminder's menu, always; an event's or a birthday's
// menu, or none when it would have no entry.
std::optional<AnyContextMenuViewModel>
makeContextMenuViewModel(const EventModel& event, std::shared_ptr<const DateProviding> dateProvider,
                         std::shared_ptr<const CalendarServiceProviding> calendarService,
                         std::shared_ptr<WorkspaceServiceProviding> workspace, ContextMenuSource source);

} // namespace vantor
