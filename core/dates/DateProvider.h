#pragma once

#include <functional>
#include <memory>
#include <variant>

#include "core/dates/DateProviding.h"
#include "core/dates/SystemCalendar.h"

namespace vantor {

// A source of the current time; tests give a pinned one.
using Clock = std::function<TimePoint()>;

// The system clock, to the millisecond.
TimePoint systemNow();

// The one date service: either the user's current calendar, which follows changes of locale
// and time zone, or a fixed calendar; the time comes from the given clock.
class DateProvider final : public DateProviding {
public:
    explicit DateProvider(std::shared_ptr<const CurrentCalendar> current, Clock clock = systemNow);
    explicit DateProvider(Calendar calendar, Clock clock = systemNow);

    Calendar calendar() const override;
    TimePoint now() const override;

private:
    std::variant<Calendar, std::shared_ptr<const CurrentCalendar>> calendar_;
    Clock clock_;
};

} // namespace vantor
