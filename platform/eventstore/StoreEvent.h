#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/values/Text.h"
#include "core/values/TimePoint.h"
#include "platform/eventstore/StoreAttendee.h"
#include "platform/eventstore/StoreCalendar.h"

namespace vantor::store {

// What many VEVENTs lack: notes, a link, attendees and an organizer.
struct EventExtras {
    std::optional<Text> notes;
    std::optional<Text> url;
    std::optional<std::vector<StoreAttendee>> attendees; // absent when there is no ATTENDEE
    std::optional<StoreAttendee> organizer;

    bool empty() const { return !notes && !url && !attendees && !organizer; }
};

// What every occurrence of one VEVENT shares. Its texts are shared with every copy.
struct EventDetails {
    Text itemIdentifier; // the file's path relative to the root
    Text title;          // empty when there is no SUMMARY
    std::optional<Text> location;
    std::optional<Text> timeZone; // IANA name of the TZID, one text per name; absent when floating or in UTC form
    // None when the event has none of them. The store keeps the details of every event it has
    // read, and would otherwise carry over a hundred empty bytes for each event that has none.
    std::shared_ptr<const EventExtras> extras;
    bool isAllDay = false;           // DTSTART is a DATE
    bool hasRecurrenceRules = false; // the series has an RRULE or RDATE

    const std::optional<Text>& notes() const { return extrasOrNone().notes; }
    const std::optional<Text>& url() const { return extrasOrNone().url; }
    const std::optional<std::vector<StoreAttendee>>& attendees() const { return extrasOrNone().attendees; }
    const std::optional<StoreAttendee>& organizer() const { return extrasOrNone().organizer; }

private:
    const EventExtras& extrasOrNone() const {
        static const EventExtras none;
        return extras ? *extras : none;
    }
};

// One occurrence of an event. Copies are cheap: the details and the calendar are shared.
class StoreEvent {
public:
    StoreEvent(TimePoint start, TimePoint end, TimePoint occurrenceStart, std::shared_ptr<const EventDetails> details,
               std::shared_ptr<const StoreCalendar> calendar) :
          start_(start),
          end_(end), occurrenceStart_(occurrenceStart), details_(std::move(details)), calendar_(std::move(calendar)) {}

    TimePoint start() const { return start_; }
    TimePoint end() const { return end_; }
    // The start the series gave this occurrence before any move: what a write names it by.
    TimePoint occurrenceStart() const { return occurrenceStart_; }

    const Text& itemIdentifier() const { return details_->itemIdentifier; }
    const Text& title() const { return details_->title; }
    const std::optional<Text>& location() const { return details_->location; }
    const std::optional<Text>& notes() const { return details_->notes(); }
    const std::optional<Text>& url() const { return details_->url(); }
    bool isAllDay() const { return details_->isAllDay; }
    bool isBirthday() const { return calendar_->kind == CalendarKind::birthdays; }
    const std::optional<std::vector<StoreAttendee>>& attendees() const { return details_->attendees(); }
    const std::optional<StoreAttendee>& organizer() const { return details_->organizer(); }
    const std::optional<Text>& timeZone() const { return details_->timeZone; }
    bool hasRecurrenceRules() const { return details_->hasRecurrenceRules; }
    const StoreCalendar& calendar() const { return *calendar_; }
    // What this occurrence shares with every other occurrence of its VEVENT: one object for all.
    const EventDetails& details() const { return *details_; }

private:
    TimePoint start_;
    TimePoint end_;
    TimePoint occurrenceStart_;
    std::shared_ptr<const EventDetails> details_;
    std::shared_ptr<const StoreCalendar> calendar_;
};

} // namespace vantor::store
