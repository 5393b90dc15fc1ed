#include "core/dates/DateProvider.h"

#include <stdexcept>

namespace vantor {

TimePoint systemNow() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

DateProvider::DateProvider(std::shared_ptr<const CurrentCalendar> current, Clock clock) :
      calendar_(std::move(current)), clock_(std::move(clock)) {
    if (!std::get<std::shared_ptr<const CurrentCalendar>>(calendar_) || !clock_) {
        throw std::invalid_argument("DateProvider needs a current calendar and a clock");
    }
}

DateProvider::DateProvider(Calendar calendar, Clock clock) : calendar_(std::move(calendar)), clock_(std::move(clock)) {
    if (!clock_) {
        throw std::invalid_argument("DateProvider needs a clock");
    }
}

Calendar DateProvider::calendar() const {
    if (const auto* fixed = std::get_if<Calendar>(&calendar_)) {
        return *fixed;
    }
    return std::get<std::shared_ptr<const CurrentCalendar>>(calendar_)->calendar();
}

TimePoint DateProvider::now() const { return clock_(); }

} // namespace vantor
