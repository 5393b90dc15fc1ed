#include "events/model/EventListViewModel.h"

#include <algorithm>
#include <chrono>
#include <tuple>

#include "core/dates/DateRange.h"
#include "core/dates/MakeFormatter.h"
#include "core/streams/SecondTicks.h"
#include "core/text/LocalizedTexts.h"
#include "events/model/RowTexts.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/Transform.h"

namespace vantor {
namespace {

using namespace std::chrono_literals;

// What the list is built from; a new value differs from the last by its items, its date or
// the setting.
struct ListInput {
    std::vector<EventModel> events;
    TimePoint date;
    bool showPastEvents = false;

    friend bool operator==(const ListInput&, const ListInput&) = default;
};

struct ListBuild {
    std::vector<EventModel> events;
    TimePoint date;
    bool isToday = false;
};

std::size_t colorHash(const Color& color) {
    std::size_t hash = static_cast<std::size_t>(color.space);
    for (const double component : color.components) {
        hash = hash * 1'000'003U ^ std::hash<double>{}(component);
    }
    return hash;
}

// The values of the source up to and including its first true, then the end.
rx::Observable<bool> untilFirstTrue(rx::Observable<bool> source) {
    return rx::create<bool>([source = std::move(source)](const rx::Observer<bool>& observer) {
        return source.subscribe(
            [observer](bool value) {
                observer.onNext(value);
                if (value) {
                    observer.onCompleted();
                }
            },
            [observer](std::exception_ptr error) { observer.onError(std::move(error)); },
            [observer] { observer.onCompleted(); });
    });
}

bool isTimedEventNotReminder(const EventModel& event) { return !event.isAllDay && !event.type.isReminder(); }

} // namespace

EventListViewModel::EventListViewModel(rx::Observable<FocusedDay> focusedDay,
                                       rx::BehaviorSubject<bool> isShowingDetails,
                                       std::shared_ptr<const DateProviding> dateProvider,
                                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                                       std::shared_ptr<const EventListSettings> settings, rx::SchedulerPtr scheduler) :
      EventListViewModel(std::move(focusedDay), std::move(isShowingDetails), std::move(dateProvider),
                         std::move(calendarService), std::move(workspace), std::move(settings), scheduler,
                         wholeSecondTicks(scheduler)) {}

EventListViewModel::EventListViewModel(rx::Observable<FocusedDay> focusedDay,
                                       rx::BehaviorSubject<bool> isShowingDetails,
                                       std::shared_ptr<const DateProviding> dateProvider,
                                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                                       std::shared_ptr<const EventListSettings> settings, rx::SchedulerPtr scheduler,
                                       rx::Observable<rx::Unit> secondTicks) :
      isShowingDetails_(std::move(isShowingDetails)),
      dateProvider_(std::move(dateProvider)), calendarService_(std::move(calendarService)),
      workspace_(std::move(workspace)), settings_(std::move(settings)), scheduler_(std::move(scheduler)),
      secondTicks_(std::move(secondTicks)), dateFormatter_(makeFormatter<DateFormatter>(dateProvider_->calendar())),
      relativeFormatter_(dateProvider_->calendar()), dateComponentsFormatter_(dateProvider_->calendar()) {
    dateFormatter_.setDateStyle(FormatStyle::short_);
    dateFormatter_.setTimeStyle(FormatStyle::none);
    dateComponentsFormatter_.setAllowedUnits({CalendarComponent::hour, CalendarComponent::minute});

    const auto provider = dateProvider_;
    const auto timers = scheduler_;
    const auto builds =
        rx::combineLatest(focusedDay, settings_->showPastEvents(), isShowingDetails_.asObservable(),
                          [](const FocusedDay& day, bool showPast, bool showingDetails) {
                              return std::make_tuple(day, showPast, showingDetails);
                          }) |
        rx::filter([](const auto& combination) { return !std::get<2>(combination); }) |
        rx::map([](const auto& combination) {
            const auto& day = std::get<0>(combination);
            return ListInput{{day.events.begin(), day.events.end()}, day.date, std::get<1>(combination)};
        }) |
        rx::distinctUntilChanged() | rx::flatMapLatest([provider, timers](const ListInput& input) {
            const bool isToday = provider->calendar().isDateInSameDay(input.date, provider->now());
            if (!isToday || input.showPastEvents) {
                return rx::just(ListBuild{input.events, input.date, isToday});
            }
            // Today with finished events hidden: rebuild now and as each event ends.
            const TimePoint now = provider->now();
            std::vector<rx::Observable<rx::Unit>> ends;
            for (const auto& event : input.events) {
                if (isTimedEventNotReminder(event) && DateRange(event.start, event.end, provider).endsToday()) {
                    const auto delay = std::chrono::ceil<std::chrono::seconds>(event.end - now) + 1s;
                    if (delay >= 0s) {
                        ends.push_back(rx::timer(delay, timers) | rx::map([](std::int64_t) { return rx::Unit{}; }));
                    }
                }
            }
            return rx::merge(std::move(ends)) | rx::startWith(rx::Unit{}) | rx::map([input, provider](rx::Unit) {
                       ListBuild build{{}, input.date, true};
                       for (const auto& event : input.events) {
                           if (!isTimedEventNotReminder(event) ||
                               !DateRange(event.start, event.end, provider).isPast()) {
                               build.events.push_back(event);
                           }
                       }
                       return build;
                   });
        });
    builds
        .subscribe(
            [this](const ListBuild& build) { viewModels_.onNext(items(build.events, build.date, build.isToday)); })
        .disposedBy(disposeBag_);
}

std::shared_ptr<const EventViewModel> EventListViewModel::makeEventViewModel(const EventModel& event,
                                                                             bool showsToday) const {
    return std::make_shared<const EventViewModel>(event, dateProvider_, calendarService_, workspace_, settings_,
                                                  isShowingDetails_.asObserver(), showsToday, scheduler_, secondTicks_);
}

bool EventListViewModel::isOverdueReminder(const EventModel& event, bool isToday) const {
    return isToday && event.type.isReminder() &&
           dateProvider_->calendar().compare(event.start, dateProvider_->now(), CalendarComponent::day) ==
               std::strong_ordering::less;
}

std::vector<EventListItem> EventListViewModel::overdueReminderItems(const std::vector<EventModel>& events,
                                                                    bool isToday) const {
    std::vector<EventListItem> result;
    if (!isToday) {
        return result;
    }
    std::vector<const EventModel*> overdue;
    for (const auto& event : events) {
        if (isOverdueReminder(event, isToday)) {
            overdue.push_back(&event);
        }
    }
    std::stable_sort(overdue.begin(), overdue.end(), [](const auto* a, const auto* b) { return a->start < b->start; });
    const Calendar calendar = dateProvider_->calendar();
    const TimePoint now = dateProvider_->now();
    const EventModel* previous = nullptr;
    for (const auto* reminder : overdue) {
        if (previous == nullptr || !calendar.isDateInSameDay(reminder->start, previous->start)) {
            result.emplace_back(eventlist::Section{capitalizedFirst(relativeFormatter_.string(reminder->start, now))});
        }
        result.emplace_back(eventlist::Event{makeEventViewModel(*reminder, isToday)});
        previous = reminder;
    }
    return result;
}

std::vector<EventListItem> EventListViewModel::allDayItems(const std::vector<EventModel>& events, bool isToday) const {
    std::vector<std::pair<std::size_t, const EventModel*>> allDay;
    for (const auto& event : events) {
        if (event.isAllDay && !isOverdueReminder(event, isToday)) {
            allDay.emplace_back(colorHash(event.calendar.color), &event);
        }
    }
    std::stable_sort(allDay.begin(), allDay.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<EventListItem> result;
    if (allDay.empty()) {
        return result;
    }
    result.reserve(allDay.size() + 1);
    result.emplace_back(eventlist::Section{texts::formatterDateAllDay()});
    for (const auto& [hash, event] : allDay) {
        result.emplace_back(eventlist::Event{makeEventViewModel(*event, isToday)});
    }
    return result;
}

std::vector<EventListItem> EventListViewModel::timedEventItems(const std::vector<EventModel>& events, TimePoint date,
                                                               bool isToday) const {
    std::vector<const EventModel*> timed;
    for (const auto& event : events) {
        if (!event.isAllDay && !isOverdueReminder(event, isToday)) {
            timed.push_back(&event);
        }
    }
    std::stable_sort(timed.begin(), timed.end(), [](const auto* a, const auto* b) {
        return std::tie(a->start, a->end) < std::tie(b->start, b->end);
    });
    std::vector<EventListItem> result;
    result.reserve(timed.size() * 2 + 1);
    const EventModel* previous = nullptr;
    for (const auto* event : timed) {
        const auto row = makeEventViewModel(*event, isToday);
        if (previous == nullptr) {
            result.emplace_back(
                eventlist::Section{isToday ? texts::formatterDateToday() : dateFormatter_.string(date)});
        } else if (event->start - previous->end >= 60s) {
            if (auto gap = dateComponentsFormatter_.string(previous->end, event->start)) {
                result.emplace_back(
                    eventlist::Interval{std::move(*gap), untilFirstTrue(rx::merge(row->isFaded, row->isInProgress))});
            }
        }
        result.emplace_back(eventlist::Event{row});
        previous = event;
    }
    return result;
}

std::vector<EventListItem> EventListViewModel::items(const std::vector<EventModel>& events, TimePoint date,
                                                     bool isToday) const {
    auto result = overdueReminderItems(events, isToday);
    for (auto part : {allDayItems(events, isToday), timedEventItems(events, date, isToday)}) {
        std::move(part.begin(), part.end(), std::back_inserter(result));
    }
    return result;
}

} // namespace vantor
