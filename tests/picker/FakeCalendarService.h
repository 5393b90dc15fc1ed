#pragma once

#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/operators/Creation.h"

namespace vantor::testing {

// A calendar service whose change stream the test drives and whose calendar list it sets.
// Each `calendars` request answers at once with the list, or, while `holdAnswers` is set,
// waits until the test answers it.
class FakeCalendarService final : public CalendarServiceProviding {
public:
    rx::Observable<rx::Unit> changeObservable() const override { return changes; }
    void requestAccess() const override {}
    rx::Observable<std::vector<CalendarModel>> calendars() const override {
        return rx::create<std::vector<CalendarModel>>([this](const rx::Observer<std::vector<CalendarModel>>& observer) {
            if (holdAnswers) {
                held.push_back(observer);
            } else {
                observer.onNext(list);
                observer.onCompleted();
            }
            return rx::Disposable();
        });
    }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint, TimePoint, std::vector<Text>) const override {
        return rx::empty<std::vector<EventModel>>();
    }
    rx::Observable<rx::Unit> completeReminder(Text) const override { return rx::empty<rx::Unit>(); }
    rx::Observable<rx::Unit> rescheduleReminder(Text, TimePoint) const override { return rx::empty<rx::Unit>(); }
    rx::Observable<rx::Unit> changeStatus(Text, TimePoint, EventStatus) const override { return rx::empty<rx::Unit>(); }

    // Answers the held request at `index` with `calendars`.
    void answer(std::size_t index, const std::vector<CalendarModel>& calendars) const {
        held.at(index).onNext(calendars);
        held.at(index).onCompleted();
    }

    rx::PublishSubject<rx::Unit> changes;
    std::vector<CalendarModel> list;
    bool holdAnswers = false;
    mutable std::vector<rx::Observer<std::vector<CalendarModel>>> held;
};

} // namespace vantor::testing
