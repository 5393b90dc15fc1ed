#include "events/model/actions/ReminderOptionsViewModel.h"

#include <stdexcept>

#include "events/model/actions/ItemUrls.h"
#include "events/model/actions/WriteFailure.h"
#include "platform/rx/operators/Creation.h"

namespace vantor {
namespace {

DateComponents delayOf(std::optional<int> DateComponents::*field, int amount) {
    DateComponents delay;
    delay.*field = amount;
    return delay;
}

} // namespace

std::vector<DateComponents> reminderDelays() {
    return {delayOf(&DateComponents::minute, 5), delayOf(&DateComponents::minute, 15),
            delayOf(&DateComponents::minute, 30), delayOf(&DateComponents::hour, 1), delayOf(&DateComponents::day, 1)};
}

ReminderOptionsViewModel::ReminderOptionsViewModel(EventModel event, std::shared_ptr<const DateProviding> dateProvider,
                                                   std::shared_ptr<const CalendarServiceProviding> calendarService,
                                                   std::shared_ptr<WorkspaceServiceProviding> workspace,
                                                   ContextMenuSource source) :
      event_(std::move(event)),
      dateProvider_(std::move(dateProvider)), calendarService_(std::move(calendarService)),
      workspace_(std::move(workspace)) {
    if (!dateProvider_ || !calendarService_ || !workspace_) {
        throw std::invalid_argument(
            "ReminderOptionsViewModel needs a date provider, a calendar service and a workspace");
    }
    using Item = ContextMenuViewModelItem<ReminderAction>;
    if (source == ContextMenuSource::list || source == ContextMenuSource::menubar) {
        items_.push_back(Item::action(ReminderAction::open()));
    }
    if (!items_.empty()) {
        items_.push_back(Item::separator());
    }
    items_.push_back(Item::action(ReminderAction::complete(event_.calendar.color)));
    items_.push_back(Item::separator());
    for (const DateComponents& delay : reminderDelays()) {
        items_.push_back(Item::action(ReminderAction::remind(delay)));
    }
}

rx::Observable<rx::Unit> ReminderOptionsViewModel::perform(const ReminderAction& action) {
    switch (action.kind()) {
    case ReminderAction::Kind::complete:
        return explainingWriteFailure(calendarService_->completeReminder(event_.id), std::string(event_.title.str()));
    case ReminderAction::Kind::remind: {
        // Calendar arithmetic: a day later is the same wall-clock time on the next day, also
        // across a change to or from daylight-saving time.
        const auto due = dateProvider_->calendar().dateByAdding(action.delay(), dateProvider_->now());
        if (!due) {
            return rx::error<rx::Unit>(
                std::make_exception_ptr(std::runtime_error("The new due date of the reminder cannot be computed")));
        }
        return explainingWriteFailure(calendarService_->rescheduleReminder(event_.id, *due),
                                      std::string(event_.title.str()));
    }
    case ReminderAction::Kind::open: {
        workspace_->openItem(reminderUrl(event_), applicationItemOf(event_, dateProvider_->calendar()));
        return rx::just(rx::unit);
    }
    }
    return rx::just(rx::unit);
}

} // namespace vantor
