#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/eventstore/StoreError.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

// Readers and writers on several threads at once; run under AddressSanitizer.
TEST(EventStoreConcurrencyTest, QueriesAndWritesFromSeveralThreads) {
    StoreFixture fixture;
    EventStore& store = fixture.store();
    std::atomic<bool> failed{false};
    std::vector<std::jthread> threads;
    for (int reader = 0; reader < 4; ++reader) {
        threads.emplace_back([&, reader] {
            for (int i = 0; i < 30; ++i) {
                const auto events = store.events(windowStart() + std::chrono::hours(24 * reader), windowEnd());
                const auto reminders = store.incompleteReminders(windowStart(), windowEnd());
                const auto calendars = store.calendars(EntityType::event);
                if (calendars.size() != 5 || reminders.size() > 2) {
                    failed = true;
                }
            }
        });
    }
    threads.emplace_back([&] {
        const std::vector<TimePoint> starts{utc(2024, 3, 25, 9), utc(2024, 4, 8, 8), utc(2024, 4, 22, 8)};
        for (int i = 0; i < 12; ++i) {
            const auto status = i % 2 == 0 ? ParticipantStatus::accepted : ParticipantStatus::declined;
            store.setParticipantStatus("work/team/weekly.ics", starts[static_cast<std::size_t>(i) % starts.size()], status);
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; i < 12; ++i) {
            store.setReminderDue("home/mixed/taxes.ics", utc(2024, 4, 10 + i % 5, 12));
        }
        store.completeReminder("home/mixed/taxes.ics");
    });
    threads.clear();
    EXPECT_FALSE(failed);
    EXPECT_EQ(store.incompleteReminders(windowStart(), windowEnd()).size(), 1U);
    int answered = 0;
    for (const auto& event : store.events(windowStart(), windowEnd(), std::vector<std::string>{"work/team"})) {
        if (event.itemIdentifier() == "work/team/weekly.ics" && event.title() == "Stand-up") {
            for (const auto& attendee : *event.attendees()) {
                answered += attendee.isCurrentUser && attendee.participantStatus != ParticipantStatus::pending ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(answered, 3);
}

} // namespace
} // namespace vantor::store::testing
