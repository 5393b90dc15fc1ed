#include "events/model/actions/EventOptionsViewModel.h"

#include <stdexcept>

#include "events/model/actions/ItemUrls.h"
#include "events/model/actions/WriteFailure.h"
#include "platform/rx/operators/Creation.h"

namespace vantor {
namespace {

// The answers not yet given, in the order accept, maybe, decline; none for an event the user
// cannot answer.
std::vector<EventStatusAction> answersFor(const EventType& type) {
    if (!type.isEvent()) {
        return {};
    }
    switch (type.status()) {
    case EventStatus::accepted:
        return {EventStatusAction::maybe, EventStatusAction::decline};
    case EventStatus::maybe:
        return {EventStatusAction::accept, EventStatusAction::decline};
    case EventStatus::pending:
        return {EventStatusAction::accept, EventStatusAction::maybe, EventStatusAction::decline};
    case EventStatus::declined:
        return {EventStatusAction::accept, EventStatusAction::maybe};
    case EventStatus::unknown:
        return {};
    }
    return {};
}

EventStatus statusFor(EventStatusAction answer) {
    switch (answer) {
    case EventStatusAction::accept:
        return EventStatus::accepted;
    case EventStatusAction::maybe:
        return EventStatus::maybe;
    case EventStatusAction::decline:
        return EventStatus::declined;
    }
    return EventStatus::unknown;
}

} // namespace

std::shared_ptr<EventOptionsViewModel>
EventOptionsViewModel::make(EventModel event, std::shared_ptr<const DateProviding> dateProvider,
                            std::shared_ptr<const CalendarServiceProviding> calendarService,
                            std::shared_ptr<WorkspaceServiceProviding> workspace, ContextMenuSource source) {
    auto model = std::make_shared<EventOptionsViewModel>(std::move(event), std::move(dateProvider),
                                                         std::move(calendarService), std::move(workspace), source);
    if (model->items().empty()) {
        return nullptr;
    }
    return model;
}

EventOptionsViewModel::EventOptionsViewModel(EventModel event, std::shared_ptr<const DateProviding> dateProvider,
                                             std::shared_ptr<const CalendarServiceProviding> calendarService,
                                             std::shared_ptr<WorkspaceServiceProviding> workspace,
                                             ContextMenuSource source) :
      event_(std::move(event)),
      dateProvider_(std::move(dateProvider)), calendarService_(std::move(calendarService)),
      workspace_(std::move(workspace)) {
    if (!dateProvider_ || !calendarService_ || !workspace_) {
        throw std::invalid_argument("EventOptionsViewModel needs a date provider, a calendar service and a workspace");
    }
    using Item = ContextMenuViewModelItem<EventAction>;
    if (source == ContextMenuSource::list || source == ContextMenuSource::menubar) {
        items_.push_back(Item::action(EventAction::open()));
    }
    if (source == ContextMenuSource::menubar) {
        if (!items_.empty()) {
            items_.push_back(Item::separator());
        }
        items_.push_back(Item::action(EventAction::skip()));
    }
    const auto answers = answersFor(event_.type);
    if (!answers.empty() && !items_.empty()) {
        items_.push_back(Item::separator());
    }
    for (const EventStatusAction answer : answers) {
        items_.push_back(Item::action(EventAction::status(answer)));
    }
}

rx::Observable<rx::Unit> EventOptionsViewModel::perform(const EventAction& action) {
    switch (action.kind()) {
    case EventAction::Kind::status:
        return explainingWriteFailure(
            calendarService_->changeStatus(event_.id, event_.start, statusFor(action.answer())),
            std::string(event_.title.str()));
    case EventAction::Kind::open:
        openInCalendar();
        return rx::just(rx::unit);
    case EventAction::Kind::skip:
        return rx::just(rx::unit);
    }
    return rx::just(rx::unit);
}

void EventOptionsViewModel::openInCalendar() {
    workspace_->openItem(calendarEventUrl(event_, dateProvider_->calendar().timeZone()),
                         applicationItemOf(event_, dateProvider_->calendar()));
}

} // namespace vantor
