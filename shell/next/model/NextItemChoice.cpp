#include "shell/next/model/NextItemChoice.h"

#include <algorithm>
#include <chrono>

#include "core/text/Graphemes.h"
#include "core/text/LocalizedTexts.h"

namespace vantor {
namespace {

constexpr std::size_t skipListLength = 10;

bool matchesKind(const EventModel& item, NextEventType type) {
    return type == NextEventType::event ? item.type.isEvent() : item.type.isReminder();
}

// Whole seconds: zone offsets are whole seconds, so this is the calendar's comparison at the
// second component without a round trip through the calendar.
std::chrono::sys_seconds toSecond(TimePoint t) { return std::chrono::floor<std::chrono::seconds>(t); }

bool isWhiteSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Trims ASCII white space and line breaks, and the no-break and line/paragraph separators.
std::string trim(std::string text) {
    static const std::string_view wideSpaces[] = {"\u00a0", "\u2028", "\u2029", "\u3000", "\u2009", "\u200a"};
    bool changed = true;
    while (changed && !text.empty()) {
        changed = false;
        if (isWhiteSpace(static_cast<unsigned char>(text.back()))) {
            text.pop_back();
            changed = true;
            continue;
        }
        if (isWhiteSpace(static_cast<unsigned char>(text.front()))) {
            text.erase(0, 1);
            changed = true;
            continue;
        }
        for (const auto space : wideSpaces) {
            if (text.ends_with(space)) {
                text.resize(text.size() - space.size());
                changed = true;
            } else if (text.starts_with(space)) {
                text.erase(0, space.size());
                changed = true;
            }
        }
    }
    return text;
}

} // namespace

std::vector<EventModel> filterNextItemCandidates(const std::vector<EventModel>& items,
                                                 const std::vector<Skipped>& skipped) {
    std::vector<EventModel> candidates;
    candidates.reserve(items.size());
    for (const auto& item : items) {
        if (item.isAllDay) continue;
        if (item.type.isEvent() &&
            (item.type.status() == EventStatus::pending || item.type.status() == EventStatus::declined)) {
            continue;
        }
        const bool isSkipped = std::any_of(skipped.begin(), skipped.end(),
                                           [&](const Skipped& s) { return s.id == item.id && s.start == item.start; });
        if (isSkipped) continue;
        candidates.push_back(item);
    }
    return candidates;
}

std::optional<NextEvent> findNextEvent(const std::vector<EventModel>& candidates, NextEventType type,
                                       int checkRangeHours, TimePoint now) {
    const auto nowSecond = toSecond(now);
    const auto range = static_cast<std::int64_t>(checkRangeHours) * 3600;
    for (const auto& item : candidates) {
        if (!matchesKind(item, type)) continue;
        if (!(nowSecond < toSecond(item.end))) continue;
        const auto untilStart = std::chrono::duration_cast<std::chrono::seconds>(item.start - now).count();
        if (untilStart > range) continue;
        return NextEvent{item, !(nowSecond < toSecond(item.start))};
    }
    return std::nullopt;
}

std::string shortenTitle(const std::string& title, int length, bool notch) {
    const auto limit = static_cast<std::size_t>(std::max(length, 0));
    if (graphemeCount(title) <= limit) return title;
    return trim(graphemePrefix(title, limit)) + (notch ? "." : "...");
}

TimePoint countdownTarget(const NextEvent& next) {
    return next.isInProgress && !next.event.type.isReminder() ? next.event.end : next.event.start;
}

std::string relativeTimeText(const NextEvent& next, TimePoint now, const Calendar& calendar,
                             DateComponentsFormatter& formatter) {
    const auto& item = next.event;
    const bool isReminder = item.type.isReminder();
    TimePoint target = countdownTarget(next);

    std::vector<CalendarComponent> units{CalendarComponent::hour, CalendarComponent::minute};
    const auto parts = calendar.components({CalendarComponent::minute, CalendarComponent::second}, now, target);
    const int minutes = parts.minute.value_or(0);
    const int seconds = parts.second.value_or(0);
    if (minutes == 0 && seconds < 31) {
        units = {CalendarComponent::second};
    } else if (seconds >= 1) {
        target = calendar.dateByAdding(CalendarComponent::minute, 1, target).value_or(target);
    }
    formatter.setAllowedUnits(units);

    if (next.isInProgress && isReminder)
        return texts::formatterDateRelativeAgo(formatter.string(target, now).value_or(""));
    if (next.isInProgress) return texts::formatterDateRelativeLeft(formatter.string(now, target).value_or(""));
    return texts::formatterDateRelativeIn(formatter.string(now, target).value_or(""));
}

std::string shortCountdownText(const NextEvent& next, TimePoint now, DateComponentsFormatter& formatter) {
    using std::chrono::seconds;
    const TimePoint target = countdownTarget(next);
    seconds span = std::chrono::duration_cast<seconds>(target > now ? target - now : now - target);
    formatter.setMaximumUnitCount(1);
    if (span < seconds(31)) {
        formatter.setAllowedUnits({CalendarComponent::second});
    } else {
        span = seconds((span.count() + 59) / 60 * 60);
        formatter.setAllowedUnits({CalendarComponent::day, CalendarComponent::hour, CalendarComponent::minute});
    }
    return formatter.string(now, now + span).value_or("");
}

std::vector<Skipped> appendSkipped(std::vector<Skipped> list, Skipped skip) {
    list.push_back(std::move(skip));
    if (list.size() > skipListLength) list.erase(list.begin(), list.end() - skipListLength);
    return list;
}

} // namespace vantor
