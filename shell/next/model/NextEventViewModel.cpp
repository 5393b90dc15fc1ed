#include "shell/next/model/NextEventViewModel.h"

#include <chrono>
#include <tuple>
#include <utility>

#include "core/dates/DateComponentsFormatter.h"
#include "core/streams/ReemitOnTrigger.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/Merge.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/operators/WithLatestFrom.h"
#include "shell/next/model/CountdownMemo.h"
#include "shell/next/model/NextItemChoice.h"

namespace vantor {
namespace {

constexpr int notchTitleLength = 15;
constexpr int windowHours = 48;

Color withOpacity(Color color, double alpha) {
    color.components[3] = alpha;
    return color;
}

} // namespace

NextEventViewModel::NextEventViewModel(NextEventType type, StatusItemPositions positions,
                                       const NextEventSettings& settings,
                                       rx::Observable<std::vector<Text>> calendarIdentifiers,
                                       std::shared_ptr<const DateProviding> dateProvider,
                                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                                       std::shared_ptr<const ScreenProviding> screenProvider,
                                       rx::Observable<rx::Unit> dayChanged, rx::Observable<rx::Unit> secondTicks,
                                       NextItemMenuFactory makeContextMenu, NextItemDetailsFactory makeDetails) :
      type_(type),
      positions_(std::move(positions)), makeDetails_(std::move(makeDetails)) {
    // 1. The items of the 48 hours from the start of today, queried again on every new list,
    // every store change and every change of day.
    const auto queryTrigger = rx::merge(calendarService->changeObservable(), dayChanged);
    const auto items = settings.showEventStatusItem() | rx::flatMapLatest([=](bool show) {
                           if (!show) return rx::just(std::vector<EventModel>{});
                           return reemitOnTrigger(calendarIdentifiers, queryTrigger) |
                                  rx::flatMapLatest([dateProvider, calendarService](const std::vector<Text>& ids) {
                                      const Calendar calendar = dateProvider->calendar();
                                      const TimePoint start = calendar.startOfDay(dateProvider->now());
                                      const TimePoint end =
                                          calendar.dateByAdding(CalendarComponent::hour, windowHours, start)
                                              .value_or(start + std::chrono::hours(windowHours));
                                      return calendarService->calendarItems(start, end, ids);
                                  });
                       });

    // 2. The items that may show at all.
    const auto candidates = rx::combineLatest(items, skippedEvents_.asObservable(), filterNextItemCandidates);

    // 3. At once and at every whole second, the first candidate that qualifies now.
    const auto chosen =
        rx::combineLatest(candidates, settings.eventStatusItemCheckRange(),
                          [](const std::vector<EventModel>& list, int range) {
                              return std::make_pair(std::make_shared<const std::vector<EventModel>>(list), range);
                          }) |
        rx::flatMapLatest([type, dateProvider,
                           secondTicks](const std::pair<std::shared_ptr<const std::vector<EventModel>>, int>& pair) {
            const auto& list = pair.first;
            const int range = pair.second;
            return secondTicks | rx::map([type, dateProvider, list, range](rx::Unit) {
                       return findNextEvent(*list, type, range, dateProvider->now());
                   });
        }) |
        rx::shareReplay();

    // 4. What the item shows of the choice. The choice comes again at every tick: the item
    // is published only when it changes, so its title is not shortened again each second.
    (chosen | rx::map([](const std::optional<NextEvent>& next) {
         return next ? std::optional<EventModel>(next->event) : std::nullopt;
     }) |
     rx::distinctUntilChanged())
        .subscribe([event = event_](const std::optional<EventModel>& item) { event.onNext(item); })
        .disposedBy(disposeBag_);
    // Likewise only a change is passed on, or whatever shows it (the details' link button)
    // would be redrawn each second.
    isInProgress_ = chosen | rx::map([](const std::optional<NextEvent>& next) { return next && next->isInProgress; }) |
                    rx::distinctUntilChanged();
    inProgressForDetails_ = isInProgress_;
    hasEvent_ = chosen | rx::map([](const std::optional<NextEvent>& next) { return next.has_value(); }) |
                rx::distinctUntilChanged();
    backgroundColor_ =
        chosen | rx::compactMap([](const std::optional<NextEvent>& next) -> std::optional<Color> {
            if (!next) return std::nullopt;
            return next->isInProgress ? withOpacity(next->event.calendar.color, 0.2) : Color::rgba(0, 0, 0, 0);
        }) |
        rx::distinctUntilChanged();
    const auto presentEvent =
        event_.asObservable() | rx::compactMap([](const std::optional<EventModel>& e) { return e; });
    barColor_ =
        presentEvent | rx::map([](const EventModel& e) { return e.calendar.color; }) | rx::distinctUntilChanged();
    barStyle_ = presentEvent | rx::map([](const EventModel& e) {
                    return e.type.isEvent() && e.type.status() == EventStatus::maybe ? EventBarStyle::bordered
                                                                                     : EventBarStyle::filled;
                }) |
                rx::distinctUntilChanged();

    // 5. The title, shorter on a screen with a notch when the user asks for it.
    const auto screenHasNotch = screenProvider->screenObservable() |
                                rx::map([](const Screen& screen) { return screen.hasNotch; }) |
                                rx::distinctUntilChanged();
    const auto notch = rx::combineLatest(settings.eventStatusItemDetectNotch(), screenHasNotch,
                                         [](bool detect, bool hasNotch) { return detect && hasNotch; }) |
                       rx::distinctUntilChanged();
    const auto length = rx::combineLatest(notch, settings.eventStatusItemLength(), [](bool flag, int chosenLength) {
        return flag ? std::min(chosenLength, notchTitleLength) : chosenLength;
    });
    title_ = rx::combineLatest(
                 presentEvent | rx::map([](const EventModel& e) { return std::string(e.title.str()); }), length, notch,
                 [](const std::string& text, int limit, bool flag) { return shortenTitle(text, limit, flag); }) |
             rx::distinctUntilChanged();

    // 6. The countdown, with one duration formatter for the model. The choice comes every
    // second, but the texts are formatted again only when they may read differently.
    auto formatter = std::make_shared<DateComponentsFormatter>(dateProvider->calendar());
    formatter->setMaximumUnitCount(2);
    auto memo = std::make_shared<CountdownMemo>();
    time_ = chosen | rx::compactMap([](const std::optional<NextEvent>& next) { return next; }) |
            rx::map([formatter, memo, dateProvider](const NextEvent& next) {
                return memo->text(next, dateProvider->now(), [&](const NextEvent& item, TimePoint now) {
                    return relativeTimeText(item, now, dateProvider->calendar(), *formatter);
                });
            }) |
            rx::distinctUntilChanged();
    auto shortFormatter = std::make_shared<DateComponentsFormatter>(dateProvider->calendar());
    auto shortMemo = std::make_shared<CountdownMemo>();
    shortTime_ = chosen | rx::compactMap([](const std::optional<NextEvent>& next) { return next; }) |
                 rx::map([shortFormatter, shortMemo, dateProvider](const NextEvent& next) {
                     return shortMemo->text(next, dateProvider->now(), [&](const NextEvent& item, TimePoint now) {
                         return shortCountdownText(item, now, *shortFormatter);
                     });
                 }) |
                 rx::distinctUntilChanged();

    // 7. The chosen item's menu; a skip chosen in it adds the occurrence to the skip list.
    contextMenuViewModel_ =
        event_.asObservable() |
        rx::map([makeContextMenu](const std::optional<EventModel>& e) -> std::shared_ptr<NextItemContextMenu> {
            if (!e || !makeContextMenu) return nullptr;
            return makeContextMenu(*e);
        }) |
        rx::shareReplay();
    contextMenuViewModel_
        .subscribe([this](const std::shared_ptr<NextItemContextMenu>& menu) {
            contextMenuDisposeBag_ = rx::DisposeBag();
            if (menu) bindSkipAction(menu);
        })
        .disposedBy(disposeBag_);
}

NextEventViewModel::~NextEventViewModel() {
    // The menu binding refers to this object: end it before the menu's own bag goes.
    disposeBag_ = rx::DisposeBag();
    contextMenuDisposeBag_ = rx::DisposeBag();
}

void NextEventViewModel::bindSkipAction(const std::shared_ptr<NextItemContextMenu>& menu) {
    const auto state = rx::combineLatest(
        event_.asObservable(), skippedEvents_.asObservable(),
        [](const std::optional<EventModel>& e, const std::vector<Skipped>& list) { return std::make_pair(e, list); });
    const auto newLists = menu->skipActions() | rx::withLatestFrom(state) |
                          rx::compactMap([](const std::pair<std::optional<EventModel>, std::vector<Skipped>>& latest)
                                             -> std::optional<std::vector<Skipped>> {
                              const auto& [e, list] = latest;
                              if (!e) return std::nullopt;
                              return appendSkipped(list, Skipped{e->id, e->start});
                          });
    // A failed action of the menu (an invitation answer the store refused) is the menu's to
    // report; it ends only this binding and reaches no stream of the item.
    newLists
        .subscribe([skipped = skippedEvents_](const std::vector<Skipped>& list) { skipped.onNext(list); },
                   [](std::exception_ptr) {})
        .disposedBy(contextMenuDisposeBag_);
}

std::shared_ptr<EventDetailsViewModel> NextEventViewModel::makeDetailsViewModel() const {
    const auto current = event_.value();
    if (!current || !makeDetails_) return nullptr;
    return makeDetails_(*current, inProgressForDetails_);
}

std::string NextEventViewModel::statusItemPositionKey() const { return StatusItemPositions::key(autosaveName(type_)); }

void NextEventViewModel::savePosition() const { positions_.save(autosaveName(type_)); }

void NextEventViewModel::restorePosition() const { positions_.restore(autosaveName(type_)); }

} // namespace vantor
