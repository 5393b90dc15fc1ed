#include "events/model/EventViewModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/dates/DateFormatter.h"
#include "core/dates/DateIntervalFormatter.h"
#include "core/dates/DateRange.h"
#include "core/dates/MakeFormatter.h"
#include "core/links/CalendarLinks.h"
#include "core/links/MeetingLink.h"
#include "core/links/VisibleNotes.h"
#include "events/model/EventDetailsViewModel.h"
#include "events/model/RowTexts.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/TakeUntil.h"
#include "platform/rx/operators/Transform.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

double secondsBetween(TimePoint from, TimePoint to) { return std::chrono::duration_cast<Seconds>(to - from).count(); }

bool isTimedAndEndsToday(const EventModel& event, const DateRange& range) {
    return !event.isAllDay && range.endsToday();
}

} // namespace

struct EventViewModel::Streams {
    rx::Observable<std::optional<double>> progress;
    rx::Observable<bool> isInProgress;
    rx::Observable<Color> backgroundColor;
    rx::Observable<bool> isFaded;
    std::optional<EventLink> link;
};

std::optional<double> progressFraction(const EventModel& event, const DateProviding& dateProvider, double duration) {
    const TimePoint now = dateProvider.now();
    const double elapsed = secondsBetween(event.start, now);
    if (elapsed < 0 || !(duration > 0)) {
        return std::nullopt;
    }
    if (dateProvider.calendar().compare(now, event.end, CalendarComponent::second) == std::strong_ordering::greater) {
        return std::nullopt;
    }
    // Within the last second after the end the share would pass 1; a progress line never
    // leaves its row.
    return std::clamp(elapsed / duration, 0.0, 1.0);
}

namespace {

// The time-range formatter of the rows, made once per thread and calendar: a list of fifty
// rows would otherwise set up the same pattern fifty times.
const DateIntervalFormatter& timeRangeFormatter(const Calendar& calendar) {
    thread_local std::optional<std::pair<Calendar, DateIntervalFormatter>> cached;
    if (!cached || !(cached->first == calendar)) {
        DateIntervalFormatter formatter;
        formatter.setCalendar(calendar);
        formatter.setDateTemplate("jm");
        cached.emplace(calendar, std::move(formatter));
    }
    return cached->second;
}

} // namespace

std::string rowDurationText(const EventModel& event, const std::shared_ptr<const DateProviding>& dateProvider) {
    const DateRange range(event.start, event.end, dateProvider);
    const Calendar calendar = dateProvider->calendar();
    if (range.isSingleDay()) {
        if (event.isAllDay) {
            return {};
        }
        const DateIntervalFormatter& formatter = timeRangeFormatter(calendar);
        const TimePoint to = event.type.isReminder() ? event.start
                             : range.endsMidnight()  ? calendar.startOfDay(event.start)
                                                     : event.end;
        return intervalStringWithTimeZone(event.start, to, event.timeZone, formatter, !event.participants.empty());
    }
    if (range.startsMidnight() && range.endsMidnight()) {
        DateIntervalFormatter formatter;
        formatter.setCalendar(calendar);
        formatter.setDateTemplate(range.isSameMonth() ? "ddMMMM" : "ddMMM");
        return formatter.string(event.start, range.fixedEnd());
    }
    auto formatter = makeFormatter<DateFormatter>(calendar);
    formatter.setLocalizedDateFormatFromTemplate("ddMMyyyyHm");
    return formatter.string(event.start) + "\n" + formatter.string(event.end);
}

std::string rowSubtitle(const EventModel& event, const std::optional<EventLink>& link) {
    using Candidate = std::optional<std::string_view>;
    // The notes' text as the details show it: HTML notes without their markup.
    const std::optional<std::string> notes =
        event.notes ? std::optional(notesAsText(event.notes->str())) : std::nullopt;
    for (const Candidate candidate :
         {event.location ? Candidate(event.location->str()) : std::nullopt,
          link ? Candidate(link->url.absoluteString()) : std::nullopt, notes ? Candidate(*notes) : std::nullopt}) {
        if (candidate) {
            if (auto line = subtitleLine(*candidate); !line.empty()) {
                return line;
            }
        }
    }
    return {};
}

namespace {

// The timers of one row: whether the item has ended, and the ticks of its progress.
struct RowTimers {
    rx::Observable<bool> hasEnded;
    rx::Observable<rx::Unit> tick;
};

// The progress ticks: one at subscription, then, from less than a second before the start
// on, the list's shared whole-second ticks until the item has ended. Before that only the
// start's timer waits: a list of items still ahead wakes nobody each second.
RowTimers makeRowTimers(const EventModel& event, TimePoint now, const rx::SchedulerPtr& scheduler,
                        const rx::Observable<rx::Unit>& secondTicks) {
    const auto startsIn = std::chrono::duration_cast<std::chrono::seconds>(event.start - now); // towards zero
    const auto endsIn = std::chrono::ceil<std::chrono::seconds>(event.end - now) + 1s;
    if (endsIn <= 0s) {
        return {rx::just(true), rx::empty<rx::Unit>()};
    }
    const auto hasEnded = rx::timer(endsIn, scheduler) | rx::map([](std::int64_t) { return true; }) |
                          rx::startWith(false) | rx::shareReplay();
    const auto fromStart = startsIn > 0s ? rx::timer(startsIn, scheduler) |
                                               rx::flatMapLatest([secondTicks](std::int64_t) { return secondTicks; })
                                         : secondTicks;
    const auto tick =
        fromStart | rx::startWith(rx::Unit{}) | rx::takeUntil(hasEnded | rx::filter([](bool ended) { return ended; }));
    return {hasEnded, tick};
}

} // namespace

EventViewModel::EventViewModel(EventModel item, std::shared_ptr<const DateProviding> dates,
                               std::shared_ptr<const CalendarServiceProviding> service,
                               std::shared_ptr<WorkspaceServiceProviding> desktop,
                               std::shared_ptr<const PopoverSettings> settings, rx::Observer<bool> showing,
                               bool showsToday, rx::SchedulerPtr scheduler, rx::Observable<rx::Unit> secondTicks) :
      EventViewModel(item, dates, std::move(service), desktop, std::move(settings), std::move(showing), showsToday,
                     scheduler, [&] {
                         const DateRange range(item.start, item.end, dates);
                         const auto timers = makeRowTimers(item, dates->now(), scheduler, secondTicks);
                         const double length = secondsBetween(item.start, item.end);
                         Streams streams;
                         streams.link = vantor::link(item, *desktop);
                         if (length > 0 && !item.isAllDay && range.isSingleDay() && range.endsToday()) {
                             streams.progress = rx::concat(timers.tick | rx::map([item, dates, length](rx::Unit) {
                                                               return progressFraction(item, *dates, length);
                                                           }) | rx::distinctUntilChanged(),
                                                           rx::just(std::optional<double>())) |
                                                rx::shareReplay();
                         } else {
                             streams.progress = rx::just(std::optional<double>());
                         }
                         streams.isInProgress = streams.progress |
                                                rx::map([](const std::optional<double>& p) { return p.has_value(); }) |
                                                rx::distinctUntilChanged();
                         const Color tint = Color::rgba(item.calendar.color.red(), item.calendar.color.green(),
                                                        item.calendar.color.blue(), 0.15);
                         streams.backgroundColor = streams.isInProgress | rx::map([tint](bool running) {
                                                       return running ? tint : Color::rgba(0, 0, 0, 0);
                                                   });
                         const bool declined = item.type.isEvent() && item.type.status() == EventStatus::declined;
                         if (declined) {
                             streams.isFaded = rx::just(true);
                         } else if (item.type.isReminder()) {
                             streams.isFaded = rx::just(showsToday && !range.startsToday());
                         } else if (isTimedAndEndsToday(item, range)) {
                             streams.isFaded = timers.hasEnded;
                         } else {
                             streams.isFaded = rx::just(false);
                         }
                         return streams;
                     }()) {}

EventViewModel::EventViewModel(EventModel item, std::shared_ptr<const DateProviding> dates,
                               std::shared_ptr<const CalendarServiceProviding> service,
                               std::shared_ptr<WorkspaceServiceProviding> desktop,
                               std::shared_ptr<const PopoverSettings> settings, rx::Observer<bool> showing,
                               bool /*showsToday*/, const rx::SchedulerPtr& /*scheduler*/, Streams streams) :
      title(item.title.str()),
      subtitle(rowSubtitle(item, streams.link)), duration(rowDurationText(item, dates)), color(item.calendar.color),
      barStyle(item.type.isEvent() && item.type.status() == EventStatus::maybe ? EventBarStyle::bordered
                                                                               : EventBarStyle::filled),
      type(item.type), isDeclined(item.type.isEvent() && item.type.status() == EventStatus::declined),
      link(streams.link), progress(std::move(streams.progress)), isInProgress(std::move(streams.isInProgress)),
      backgroundColor(std::move(streams.backgroundColor)), isFaded(std::move(streams.isFaded)), event_(std::move(item)),
      dateProvider_(std::move(dates)), calendarService_(std::move(service)), popoverSettings_(std::move(settings)),
      workspace_(std::move(desktop)), isShowingDetails_(std::move(showing)) {}

std::shared_ptr<EventDetailsViewModel> EventViewModel::makeDetailsViewModel() const {
    return std::make_shared<EventDetailsViewModel>(event_, dateProvider_, calendarService_, workspace_,
                                                   popoverSettings_, isShowingDetails_, isInProgress);
}

std::optional<AnyContextMenuViewModel> EventViewModel::contextMenuViewModel() const {
    return makeContextMenuViewModel(event_, dateProvider_, calendarService_, workspace_, ContextMenuSource::list);
}

void EventViewModel::openLink() const {
    if (link) {
        openCalendarLink(*workspace_, link->url);
    }
}

} // namespace vantor
