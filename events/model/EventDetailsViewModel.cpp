#include "events/model/EventDetailsViewModel.h"

#include <algorithm>
#include <tuple>

#include "core/dates/DateIntervalFormatter.h"
#include "core/dates/DateRange.h"
#include "core/links/CalendarLinks.h"
#include "core/links/MeetingLink.h"
#include "platform/rx/operators/Creation.h"

namespace vantor {

std::vector<Participant> participantsInDisplayOrder(std::vector<Participant> participants) {
    std::vector<std::pair<std::string, Participant>> keyed;
    keyed.reserve(participants.size());
    for (auto& participant : participants) {
        keyed.emplace_back(participant.name.normalized(), std::move(participant));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const auto key = [](const std::pair<std::string, Participant>& p) {
            return std::make_tuple(!p.second.isOrganizer, !p.second.isCurrentUser, sortKey(p.second.status),
                                   std::string_view(p.first));
        };
        return key(a) < key(b);
    });
    std::vector<Participant> ordered;
    ordered.reserve(keyed.size());
    for (auto& [name, participant] : keyed) {
        ordered.push_back(std::move(participant));
    }
    return ordered;
}

std::string detailsDurationText(const EventModel& event, const std::shared_ptr<const DateProviding>& dateProvider) {
    const Calendar calendar = dateProvider->calendar();
    DateIntervalFormatter formatter;
    formatter.setCalendar(calendar);
    formatter.setDateStyle(FormatStyle::medium);
    const DateRange range(event.start, event.end, dateProvider);
    if (event.isAllDay) {
        // The stored end is the midnight after the last day; the text names the last day.
        formatter.setTimeStyle(FormatStyle::none);
        return formatter.string(event.start, range.fixedEnd());
    }
    formatter.setTimeStyle(FormatStyle::short_);
    const TimePoint to = event.type.isReminder() ? event.start
                         : !range.isSingleDay()  ? event.end
                         : range.endsMidnight()  ? calendar.startOfDay(event.start)
                                                 : event.end;
    return intervalStringWithTimeZone(event.start, to, event.timeZone, formatter, !event.participants.empty());
}

EventDetailsViewModel::EventDetailsViewModel(EventModel item, std::shared_ptr<const DateProviding> dates,
                                             std::shared_ptr<const CalendarServiceProviding> service,
                                             std::shared_ptr<WorkspaceServiceProviding> desktop,
                                             std::shared_ptr<const PopoverSettings> settings,
                                             rx::Observer<bool> showing, rx::Observable<bool> inProgress) :
      type(item.type),
      status(item.type.isEvent() ? item.type.status() : EventStatus::unknown), title(item.title.str()),
      duration(detailsDurationText(item, dates)),
      url(item.type.isBirthday() || !item.url ? std::string() : std::string(item.url->absoluteString())),
      location(item.location ? item.location->str() : std::string()),
      notes(item.notes ? item.notes->str() : std::string()),
      participants(participantsInDisplayOrder(item.participants)), link(vantor::link(item, *desktop)),
      isInProgress(std::move(inProgress)), isShowingObserver_(std::move(showing)),
      popoverSettings_(std::move(settings)), workspace_(std::move(desktop)), event_(std::move(item)),
      dateProvider_(std::move(dates)), calendarService_(std::move(service)) {}

rx::Observable<PopoverMaterial> EventDetailsViewModel::popoverMaterial() const {
    return popoverSettings_ ? popoverSettings_->popoverMaterial() : rx::empty<PopoverMaterial>();
}

void EventDetailsViewModel::setShowing(bool showing) const { isShowingObserver_.onNext(showing); }

std::optional<AnyContextMenuViewModel> EventDetailsViewModel::contextMenuViewModel() const {
    return makeContextMenuViewModel(event_, dateProvider_, calendarService_, workspace_, ContextMenuSource::details);
}

void EventDetailsViewModel::openLink() const {
    if (link) {
        openCalendarLink(*workspace_, link->url);
    }
}

void EventDetailsViewModel::openNotesLink(const std::string& clicked) const {
    if (const auto parsed = Url::parse(clicked)) {
        openCalendarLink(*workspace_, *parsed);
    }
}

} // namespace vantor
