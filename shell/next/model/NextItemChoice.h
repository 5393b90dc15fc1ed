#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/dates/Calendar.h"
#include "core/dates/DateComponentsFormatter.h"
#include "core/model/EventModel.h"
#include "core/values/TimePoint.h"
#include "shell/next/model/NextEvent.h"

// The decisions of a next item, free of streams: which items may show, which one shows now,
// its shortened title and its countdown text.
namespace vantor {

// The items that may ever show, in list order: no all-day item, no invitation answered
// pending or declined, no skipped occurrence (same identifier and start).
std::vector<EventModel> filterNextItemCandidates(const std::vector<EventModel>& items,
                                                 const std::vector<Skipped>& skipped);

// The first candidate of the kind that has not ended at `now` (to the whole second) and starts
// within `checkRangeHours`; none when there is no such item. Store order settles ties.
std::optional<NextEvent> findNextEvent(const std::vector<EventModel>& candidates, NextEventType type,
                                       int checkRangeHours, TimePoint now);

// The title cut to `length` user-perceived characters, trimmed, with "." (notch) or "..."
// appended; unchanged when it is not longer than that.
std::string shortenTitle(const std::string& title, int length, bool notch);

// The instant a countdown to the chosen item counts to: the end of an event in progress, else
// the start (a reminder's due time, also while it is overdue).
TimePoint countdownTarget(const NextEvent& next);

// "in 6h", "20s left", "1h 2m ago": the countdown to the chosen item, rounded up to the next
// whole minute except in the last 31 seconds before the target.
std::string relativeTimeText(const NextEvent& next, TimePoint now, const Calendar& calendar,
                             DateComponentsFormatter& formatter);

// The countdown to the same target in short form, one unit of the formatter's locale, for a
// small square: "20s" in the last 31 seconds, else rounded up to the next whole minute and
// cut to its largest unit: "25m", "1h" (for 1h 2m), "2d". Sets the formatter's units.
std::string shortCountdownText(const NextEvent& next, TimePoint now, DateComponentsFormatter& formatter);

// Adds `skip` to the list, keeping the 10 latest.
std::vector<Skipped> appendSkipped(std::vector<Skipped> list, Skipped skip);

} // namespace vantor
