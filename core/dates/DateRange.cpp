#include "core/dates/DateRange.h"

#include <stdexcept>

#include "core/dates/DateComponents.h"

namespace vantor {
namespace {

DateComponents hourAndMinute(int hour, int minute) {
    DateComponents components;
    components.hour = hour;
    components.minute = minute;
    return components;
}

// Built once per process.
const DateComponents& midnightComponents() {
    static const DateComponents components = hourAndMinute(0, 0);
    return components;
}

const DateComponents& lateEveningComponents() {
    static const DateComponents components = hourAndMinute(23, 59);
    return components;
}

} // namespace

DateRange::DateRange(TimePoint start, TimePoint end, std::shared_ptr<const DateProviding> dateProvider) :
      start_(start), end_(end), dateProvider_(std::move(dateProvider)) {
    if (!dateProvider_) {
        throw std::invalid_argument("DateRange needs a date provider");
    }
}

template <class T, class Compute>
T DateRange::remembered(std::optional<T>& slot, Compute compute) {
    if (!slot) {
        slot = compute();
    }
    return *slot;
}

TimePoint DateRange::fixedEnd() const {
    return remembered(fixedEnd_, [this] {
        if (end_ == start_) {
            return end_;
        }
        return dateProvider_->calendar().dateByAdding(CalendarComponent::second, -1, end_).value_or(end_);
    });
}

bool DateRange::startsToday() const {
    return remembered(startsToday_,
                      [this] { return dateProvider_->calendar().isDateInSameDay(start_, dateProvider_->now()); });
}

bool DateRange::endsToday() const {
    return remembered(endsToday_,
                      [this] { return dateProvider_->calendar().isDateInSameDay(fixedEnd(), dateProvider_->now()); });
}

bool DateRange::isSingleDay() const {
    return remembered(isSingleDay_, [this] { return dateProvider_->calendar().isDateInSameDay(start_, fixedEnd()); });
}

bool DateRange::isSameMonth() const {
    return remembered(isSameMonth_, [this] {
        return dateProvider_->calendar().compare(start_, fixedEnd(), CalendarComponent::month) ==
               std::strong_ordering::equal;
    });
}

bool DateRange::startsMidnight() const {
    return remembered(startsMidnight_,
                      [this] { return dateProvider_->calendar().matches(start_, midnightComponents()); });
}

bool DateRange::endsMidnight() const {
    return remembered(endsMidnight_, [this] {
        const Calendar calendar = dateProvider_->calendar();
        return calendar.matches(end_, midnightComponents()) || calendar.matches(end_, lateEveningComponents());
    });
}

bool DateRange::isPast() const {
    return remembered(isPast_, [this] {
        return dateProvider_->calendar().compare(end_, dateProvider_->now(), CalendarComponent::second) ==
               std::strong_ordering::less;
    });
}

} // namespace vantor
