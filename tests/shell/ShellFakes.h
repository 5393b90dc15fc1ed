#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProvider.h"
#include "core/services/ScreenProviding.h"
#include "core/settings/SettingsProtocols.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/rx/operators/Creation.h"

namespace vantor::testing {

// Every value a stream sent while the recorder lives.
template <class T>
class Recorder {
public:
    explicit Recorder(const rx::Observable<T>& stream) {
        stream.subscribe([this](const T& value) { values.push_back(value); }).disposedBy(bag_);
    }
    T last() const { return values.at(values.size() - 1); }
    std::vector<T> values;

private:
    rx::DisposeBag bag_;
};

// A calendar service that answers every item query at once with `items` (or fails while
// `failQueries` is set) and remembers each query's range.
class FakeItemService final : public CalendarServiceProviding {
public:
    struct Query {
        TimePoint from;
        TimePoint to;
        std::vector<Text> calendars;
    };

    rx::Observable<rx::Unit> changeObservable() const override { return changes; }
    void requestAccess() const override {}
    rx::Observable<std::vector<CalendarModel>> calendars() const override {
        return rx::just(std::vector<CalendarModel>{});
    }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint from, TimePoint to,
                                                          std::vector<Text> ids) const override {
        return rx::create<std::vector<EventModel>>(
            [this, from, to, ids](const rx::Observer<std::vector<EventModel>>& observer) {
                queries.push_back(Query{from, to, ids});
                if (failQueries) {
                    observer.onError(std::make_exception_ptr(std::runtime_error("store unreadable")));
                } else if (!holdAnswers) {
                    observer.onNext(items);
                    observer.onCompleted();
                }
                return rx::Disposable();
            });
    }
    rx::Observable<rx::Unit> completeReminder(Text) const override { return rx::empty<rx::Unit>(); }
    rx::Observable<rx::Unit> rescheduleReminder(Text, TimePoint) const override { return rx::empty<rx::Unit>(); }
    rx::Observable<rx::Unit> changeStatus(Text, TimePoint, EventStatus) const override { return rx::empty<rx::Unit>(); }

    rx::PublishSubject<rx::Unit> changes;
    std::vector<EventModel> items;
    bool failQueries = false;
    bool holdAnswers = false;
    mutable std::vector<Query> queries;
};

// Every setting the item models read, each a subject the test sets.
class FakeItemSettings final : public StatusItemSettings, public NextEventSettings {
public:
    rx::Observable<bool> showStatusItemIcon() const override { return showIcon; }
    rx::Observable<bool> showStatusItemDate() const override { return showDate; }
    rx::Observable<bool> showStatusItemBackground() const override { return background; }
    rx::Observable<StatusItemIconStyle> statusItemIconStyle() const override { return iconStyle; }
    rx::Observable<FormatStyle> statusItemDateStyle() const override { return dateStyle; }
    rx::Observable<std::string> statusItemDateFormat() const override { return dateFormat; }
    rx::Observable<PopoverMaterial> popoverMaterial() const override { return material; }
    rx::Observable<bool> showEventStatusItem() const override { return showNext; }
    rx::Observable<int> eventStatusItemCheckRange() const override { return checkRange; }
    rx::Observable<int> eventStatusItemLength() const override { return length; }
    rx::Observable<bool> eventStatusItemDetectNotch() const override { return detectNotch; }

    rx::BehaviorSubject<bool> showIcon{true};
    rx::BehaviorSubject<bool> showDate{true};
    rx::BehaviorSubject<bool> background{false};
    rx::BehaviorSubject<StatusItemIconStyle> iconStyle{StatusItemIconStyle::calendar};
    rx::BehaviorSubject<FormatStyle> dateStyle{FormatStyle::none};
    rx::BehaviorSubject<std::string> dateFormat{"E d MMM yyyy"};
    rx::BehaviorSubject<PopoverMaterial> material{PopoverMaterial{}};
    rx::BehaviorSubject<bool> showNext{true};
    rx::BehaviorSubject<int> checkRange{6};
    rx::BehaviorSubject<int> length{18};
    rx::BehaviorSubject<bool> detectNotch{false};
};

// The main screen as the test sets it; nothing until the first `screens.onNext`.
class FakeScreens final : public ScreenProviding {
public:
    rx::Observable<Screen> screenObservable() const override { return screens; }
    rx::PublishSubject<Screen> screens;
};

// A pinned en_US calendar in Berlin whose clock is the virtual scheduler's.
inline std::shared_ptr<const DateProviding> pinnedDates(const std::shared_ptr<rx::VirtualTimeScheduler>& main) {
    return std::make_shared<DateProvider>(Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"}), [main] {
        return std::chrono::floor<std::chrono::milliseconds>(main->now());
    });
}

// 2026-03-{day} at the wall time in Berlin.
inline TimePoint berlin(int day, int hour, int minute, int second = 0) {
    const auto calendar = Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"});
    return *calendar.date(DateComponents{2026, 3, std::nullopt, day, hour, minute, second});
}

inline rx::Time virtualTime(TimePoint t) {
    return rx::Time(std::chrono::duration_cast<rx::Duration>(t.time_since_epoch()));
}

inline void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "shell_tests";
    static char* argv[] = {name, nullptr};
    static const QGuiApplication app(argc, argv);
}

} // namespace vantor::testing
