#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/model/EventModel.h"
#include "core/services/ScreenProviding.h"
#include "core/settings/SettingsProtocols.h"
#include "core/settings/StatusItemPositions.h"
#include "core/values/Color.h"
#include "core/values/Text.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"
#include "shell/next/model/NextEvent.h"
#include "shell/next/model/NextItemSeams.h"

namespace vantor {

// Decides what the next-event or the next-reminder status item shows: it reads the items of
// the 48 hours from the start of today, keeps those that may show and, every second, chooses
// the first that has not ended and starts within the check range. It publishes the shortened
// title, the countdown, the colours, the item's menu and keeps the in-memory skip list.
class NextEventViewModel {
public:
    // `dayChanged` fires when the calendar day changes, so the window moves with the days
    // even when the store does not change. `secondTicks` ticks at subscription and at every
    // second (wholeSecondTicks of core/streams/SecondTicks.h, shared by everything that counts
    // seconds). `positions` keep the item's place in the bar while it hides.
    NextEventViewModel(NextEventType type, StatusItemPositions positions, const NextEventSettings& settings,
                       rx::Observable<std::vector<Text>> calendarIdentifiers,
                       std::shared_ptr<const DateProviding> dateProvider,
                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                       std::shared_ptr<const ScreenProviding> screenProvider, rx::Observable<rx::Unit> dayChanged,
                       rx::Observable<rx::Unit> secondTicks, NextItemMenuFactory makeContextMenu = {},
                       NextItemDetailsFactory makeDetails = {});
    NextEventViewModel(const NextEventViewModel&) = delete;
    NextEventViewModel& operator=(const NextEventViewModel&) = delete;
    ~NextEventViewModel();

    rx::Observable<std::string> title() const { return title_; }
    rx::Observable<std::string> time() const { return time_; }
    // The countdown in short form ("25m"), for a picture too small for the whole text.
    rx::Observable<std::string> shortTime() const { return shortTime_; }
    rx::Observable<EventBarStyle> barStyle() const { return barStyle_; }
    rx::Observable<Color> barColor() const { return barColor_; }
    rx::Observable<Color> backgroundColor() const { return backgroundColor_; }
    rx::Observable<bool> hasEvent() const { return hasEvent_; }
    rx::Observable<bool> isInProgress() const { return isInProgress_; }
    // The chosen item's menu (null for none); replays the latest.
    rx::Observable<std::shared_ptr<NextItemContextMenu>> contextMenuViewModel() const { return contextMenuViewModel_; }

    // The chosen item now, and the skip list, oldest first.
    std::optional<EventModel> event() const { return event_.value(); }
    std::vector<Skipped> skippedEvents() const { return skippedEvents_.value(); }

    // The details model of the chosen item; null when there is none or no factory was given.
    std::shared_ptr<EventDetailsViewModel> makeDetailsViewModel() const;

    NextEventType type() const { return type_; }
    // The settings key under which the bar keeps this item's position.
    std::string statusItemPositionKey() const;
    // Copies the item's position to its "saved " key (0 when there is none).
    void savePosition() const;
    // Writes the saved position back; nothing when no position was ever saved.
    void restorePosition() const;

private:
    void bindSkipAction(const std::shared_ptr<NextItemContextMenu>& menu);

    rx::Observable<std::string> title_;
    rx::Observable<std::string> time_;
    rx::Observable<std::string> shortTime_;
    rx::Observable<EventBarStyle> barStyle_;
    rx::Observable<Color> barColor_;
    rx::Observable<Color> backgroundColor_;
    rx::Observable<bool> hasEvent_;
    rx::Observable<bool> isInProgress_;
    rx::Observable<std::shared_ptr<NextItemContextMenu>> contextMenuViewModel_;

    rx::BehaviorSubject<std::optional<EventModel>> event_{std::nullopt};
    rx::BehaviorSubject<std::vector<Skipped>> skippedEvents_{{}};
    NextEventType type_;
    StatusItemPositions positions_;
    NextItemDetailsFactory makeDetails_;
    rx::Observable<bool> inProgressForDetails_;

    // Last, so that the subscriptions end before anything they use.
    rx::DisposeBag contextMenuDisposeBag_;
    rx::DisposeBag disposeBag_;
};

} // namespace vantor
