// The shell's own rules: one popover per click, writes in flight at quit, the preview guard
// and the standard editing keys.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/rx/PublishSubject.h"
#include "platform/rx/operators/Creation.h"
#include "shell/app/AppDelegate.h"
#include "shell/app/OnePopoverPerClick.h"
#include "shell/app/StandardKeyActions.h"
#include "shell/app/WritesInFlight.h"

namespace vantor::shell {
namespace {

using namespace std::chrono_literals;

int argc = 1;
char name[] = "app_tests";
char* argv[] = {name, nullptr};

QApplication& application() {
    static auto* app = new QApplication(argc, argv); // lives for the whole test run
    return *app;
}

TEST(OnePopoverPerClick, TakesASecondClickOnlyOnceTheFirstPopoverIsGone) {
    application();
    OnePopoverPerClick gate;
    ASSERT_TRUE(gate.tryAccept());
    auto popover = std::make_unique<QWidget>();
    gate.opened(popover.get());
    EXPECT_FALSE(gate.tryAccept()) << "a second click while the popover exists";
    popover->hide();
    EXPECT_FALSE(gate.tryAccept()) << "a closed popover that is not yet released";
    popover.reset();
    EXPECT_TRUE(gate.tryAccept()) << "the popover is gone, even though nobody reported its release";
}

TEST(OnePopoverPerClick, AClickThatOpensNothingLeavesTheGateOpen) {
    OnePopoverPerClick gate;
    ASSERT_TRUE(gate.tryAccept());
    EXPECT_FALSE(gate.tryAccept()) << "a click while the first is still deciding";
    gate.cancel();
    EXPECT_TRUE(gate.tryAccept());
}

// A calendar service whose writes end when the test says so.
class HeldWrites final : public CalendarServiceProviding {
public:
    rx::PublishSubject<rx::Unit> finish;

    rx::Observable<rx::Unit> changeObservable() const override { return rx::never<rx::Unit>(); }
    void requestAccess() const override {}
    rx::Observable<std::vector<CalendarModel>> calendars() const override {
        return rx::empty<std::vector<CalendarModel>>();
    }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint, TimePoint, std::vector<Text>) const override {
        return rx::empty<std::vector<EventModel>>();
    }
    rx::Observable<std::shared_ptr<const std::vector<EventModel>>>
    sharedCalendarItems(TimePoint, TimePoint, std::vector<Text>) const override {
        return rx::just(sharedItems);
    }
    rx::Observable<rx::Unit> completeReminder(Text) const override { return finish.asObservable(); }
    rx::Observable<rx::Unit> rescheduleReminder(Text, TimePoint) const override { return finish.asObservable(); }
    rx::Observable<rx::Unit> changeStatus(Text, TimePoint, EventStatus) const override { return finish.asObservable(); }

    std::shared_ptr<const std::vector<EventModel>> sharedItems =
        std::make_shared<const std::vector<EventModel>>(std::vector<EventModel>(3));
};

// A month's items reach the grid as the service's own shared list, not as a copy of it.
TEST(WritesInFlight, ReadsOfASharedListPassTheListItself) {
    auto inner = std::make_shared<HeldWrites>();
    const CountedCalendarService service(inner, std::make_shared<WritesInFlight>());
    std::shared_ptr<const std::vector<EventModel>> received;
    const auto subscription =
        service.sharedCalendarItems(TimePoint(), TimePoint(), {})
            .subscribe([&](const std::shared_ptr<const std::vector<EventModel>>& items) { received = items; });
    EXPECT_EQ(received, inner->sharedItems);
}

TEST(WritesInFlight, AWriteCountsFromSubscriptionToItsEnd) {
    auto inner = std::make_shared<HeldWrites>();
    auto writes = std::make_shared<WritesInFlight>();
    const CountedCalendarService service(inner, writes);
    const auto subscription = service.completeReminder(Text("r")).subscribe([](const rx::Unit&) {});
    EXPECT_EQ(writes->count(), 1U);
    inner->finish.onCompleted();
    EXPECT_EQ(writes->count(), 0U);
    subscription.dispose();
    EXPECT_EQ(writes->count(), 0U) << "the end is counted once";
}

TEST(WritesInFlight, AWriteGivenUpByItsSubscriberNoLongerCounts) {
    auto inner = std::make_shared<HeldWrites>();
    auto writes = std::make_shared<WritesInFlight>();
    const CountedCalendarService service(inner, writes);
    const auto subscription =
        service.changeStatus(Text("e"), TimePoint(), EventStatus::accepted).subscribe([](const rx::Unit&) {});
    EXPECT_EQ(writes->count(), 1U);
    subscription.dispose();
    EXPECT_EQ(writes->count(), 0U);
}

TEST(WritesInFlight, QuittingWaitsForAWriteThatEndsInTime) {
    auto inner = std::make_shared<HeldWrites>();
    auto writes = std::make_shared<WritesInFlight>();
    const CountedCalendarService service(inner, writes);
    const auto subscription = service.rescheduleReminder(Text("r"), TimePoint()).subscribe([](const rx::Unit&) {});
    std::jthread writer([inner] {
        std::this_thread::sleep_for(50ms);
        inner->finish.onCompleted();
    });
    EXPECT_TRUE(writes->waitUntilIdle(5s));
}

TEST(WritesInFlight, QuittingGivesUpOnAWriteThatNeverEnds) {
    auto writes = std::make_shared<WritesInFlight>();
    writes->begin();
    EXPECT_FALSE(writes->waitUntilIdle(10ms));
    EXPECT_EQ(writes->count(), 1U);
}

TEST(StartUp, APreviewIsRecognisedByItsVariableWhateverItsValue) {
    struct Case {
        const char* name;
        std::optional<std::string> value;
        bool preview;
    };
    const Case cases[] = {
        {"unset", std::nullopt, false},
        {"empty value", std::string(), true},
        {"set to 1", std::string("1"), true},
        {"set to 0", std::string("0"), true},
    };
    for (const Case& c : cases) {
        const EnvironmentVariable environment = [&c](const std::string& variable) -> std::optional<std::string> {
            return variable == "XCODE_RUNNING_FOR_PREVIEWS" ? c.value : std::nullopt;
        };
        EXPECT_EQ(isRunningForPreviews(environment), c.preview) << c.name;
    }
    EXPECT_FALSE(isRunningForPreviews({})) << "no environment";
}

TEST(StartUp, InATestHostNothingIsBuilt) {
    AppDelegate::Options options;
    options.runningTests = true;
    AppDelegate delegate(options);
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.viewController(), nullptr);
}

TEST(StartUp, InAPreviewNothingIsBuilt) {
    AppDelegate::Options options;
    options.environment = [](const std::string& variable) -> std::optional<std::string> {
        return variable == "XCODE_RUNNING_FOR_PREVIEWS" ? std::optional<std::string>("") : std::nullopt;
    };
    AppDelegate delegate(options);
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.viewController(), nullptr);
}

TEST(StandardKeys, AWindowGetsTheSevenEditingKeysInOrder) {
    application();
    QWidget window;
    addStandardKeyActions(window);
    const QStringList expected{QStringLiteral("Close Window"), QStringLiteral("Undo"), QStringLiteral("Redo"),
                               QStringLiteral("Cut"),          QStringLiteral("Copy"), QStringLiteral("Paste"),
                               QStringLiteral("Select All")};
    ASSERT_EQ(window.actions().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(window.actions().at(i)->text(), expected.at(i));
        EXPECT_FALSE(window.actions().at(i)->shortcut().isEmpty()) << expected.at(i).toStdString();
    }
}

} // namespace
} // namespace vantor::shell
