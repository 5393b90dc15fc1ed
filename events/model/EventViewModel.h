#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/links/EventLink.h"
#include "core/model/EventBarStyle.h"
#include "core/model/EventModel.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "core/settings/SettingsProtocols.h"
#include "core/values/Color.h"
#include "events/model/actions/MakeContextMenuViewModel.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"

namespace vantor {

class EventDetailsViewModel;

// The data of one row of the event list: fixed texts, colour and bar style of one item, and
// the streams that change as time passes (progress through a running event, in progress,
// background colour, faded). The streams are cold: their timers run only while someone
// subscribes, on the scheduler given, and every "now" comes from the date provider. A running
// item's progress follows `secondTicks`, the whole-second ticks of that scheduler
// (wholeSecondTicks) that all rows of a list share, so their progress moves together.
class EventViewModel {
public:
    EventViewModel(EventModel event, std::shared_ptr<const DateProviding> dateProvider,
                   std::shared_ptr<const CalendarServiceProviding> calendarService,
                   std::shared_ptr<WorkspaceServiceProviding> workspace,
                   std::shared_ptr<const PopoverSettings> popoverSettings, rx::Observer<bool> isShowingDetails,
                   bool showsToday, rx::SchedulerPtr scheduler, rx::Observable<rx::Unit> secondTicks);

    const std::string title;
    const std::string subtitle; // one line from the location, the link or the notes; may be empty
    const std::string duration; // the time text; empty for a one-day all-day item
    const Color color;          // the calendar's colour
    const EventBarStyle barStyle;
    const EventType type;
    const bool isDeclined;
    const std::optional<EventLink> link;

    const rx::Observable<std::optional<double>> progress; // in [0, 1] while a timed item of today runs
    const rx::Observable<bool> isInProgress;
    const rx::Observable<Color> backgroundColor; // the colour at 15 % while in progress, else clear
    const rx::Observable<bool> isFaded;

    // The details of this row's item, for its popover.
    std::shared_ptr<EventDetailsViewModel> makeDetailsViewModel() const;
    // The row's context menu; none when it would have no entry.
    std::optional<AnyContextMenuViewModel> contextMenuViewModel() const;
    // Opens the row's link (the link button's action); nothing when the row has none.
    void openLink() const;

private:
    struct Streams;
    EventViewModel(EventModel event, std::shared_ptr<const DateProviding> dateProvider,
                   std::shared_ptr<const CalendarServiceProviding> calendarService,
                   std::shared_ptr<WorkspaceServiceProviding> workspace,
                   std::shared_ptr<const PopoverSettings> popoverSettings, rx::Observer<bool> isShowingDetails,
                   bool showsToday, const rx::SchedulerPtr& scheduler, Streams streams);

    const EventModel event_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const std::shared_ptr<const CalendarServiceProviding> calendarService_;
    const std::shared_ptr<const PopoverSettings> popoverSettings_;
    const std::shared_ptr<WorkspaceServiceProviding> workspace_;
    const rx::Observer<bool> isShowingDetails_;
};

// How far a running item has got: none before its start and after its end (to the second),
// else the elapsed share of its length d (seconds, > 0), never above 1.
std::optional<double> progressFraction(const EventModel& event, const DateProviding& dateProvider, double duration);

// The time text of a row (see EventViewModel::duration).
std::string rowDurationText(const EventModel& event, const std::shared_ptr<const DateProviding>& dateProvider);

// The subtitle of a row: the first of location, link, notes that gives a line.
std::string rowSubtitle(const EventModel& event, const std::optional<EventLink>& link);

} // namespace vantor
