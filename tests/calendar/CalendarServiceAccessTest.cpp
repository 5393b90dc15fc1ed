#include <atomic>
#include <future>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/calendar/ServiceFixture.h"

namespace vantor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Counts the change signals and lets the test wait for the first one.
class ChangeCounter {
public:
    explicit ChangeCounter(const rx::Observable<rx::Unit>& changes) :
          subscription_(changes.subscribe([this](rx::Unit) {
              if (++count == 1) {
                  first_.set_value();
              }
          })) {}
    ~ChangeCounter() { subscription_.dispose(); }

    bool waitForFirst() { return firstSeen_.wait_for(std::chrono::seconds(30)) == std::future_status::ready; }

    std::atomic<int> count{0};

private:
    std::promise<void> first_;
    std::future<void> firstSeen_ = first_.get_future();
    rx::Disposable subscription_;
};

TEST(CalendarServiceAccessTest, PrintsBothAnswersThenSignalsOneChange) {
    ServiceFixture fixture;
    ChangeCounter changes(fixture.service()->changeObservable());
    fixture.service()->requestAccess();
    ASSERT_TRUE(changes.waitForFirst());
    EXPECT_THAT(fixture.consoleLines(), ElementsAre("Access granted for events!", "Access granted for reminders!"));
    EXPECT_EQ(changes.count, 1);
}

TEST(CalendarServiceAccessTest, ADeniedAccessIsPrintedWithItsReasonAndStillSignalsOneChange) {
    TemporaryFolder folder;
    ServiceFixture fixture(folder.path() / "missing");
    ChangeCounter changes(fixture.service()->changeObservable());
    fixture.service()->requestAccess();
    ASSERT_TRUE(changes.waitForFirst());
    EXPECT_THAT(fixture.consoleLines(), ElementsAre("Access denied for events!", "Access denied for reminders!"));
    EXPECT_THAT(fixture.warnings(), ElementsAre(HasSubstr("does not exist"), HasSubstr("does not exist")));
    EXPECT_EQ(changes.count, 1);
}

} // namespace
} // namespace vantor::testing
