#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <future>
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
            store.setParticipantStatus("work/team/weekly.ics", starts[static_cast<std::size_t>(i) % starts.size()],
                                       status);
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

std::string dailyText(const std::string& title, const std::string& rule) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//T//EN\r\nBEGIN:VEVENT\r\nUID:busy\r\n"
           "DTSTAMP:20240101T000000Z\r\nDTSTART:20240101T100000Z\r\nDTEND:20240101T110000Z\r\nRRULE:" +
           rule + "\r\nSUMMARY:" + title + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Puts a whole file in place at once, so that the watcher reports it in one event.
void placeWhole(const StoreFixture& fixture, const std::string& relativePath, const std::string& text) {
    const std::filesystem::path target = fixture.root() / relativePath;
    const std::filesystem::path staged =
        fixture.root().parent_path() / (fixture.root().filename().string() + "-" + target.filename().string());
    std::ofstream(staged, std::ios::binary) << text;
    std::filesystem::rename(staged, target);
}

// Announces the changes the watcher reported, on this thread.
void deliverChanges(StoreFixture& fixture, const std::atomic<int>& notified) {
    while (notified == 0) {
        if (!fixture.scheduler().waitForPending()) {
            return;
        }
        fixture.scheduler().advance(std::chrono::milliseconds(100));
    }
}

// What another caller does while a query expands a window with its lock released.
struct WhileExpanding {
    const char* name;
    std::function<void(StoreFixture&, const std::atomic<int>& notified)> act;
    const char* expectedTitle; // of the parked query's occurrences once it ends
    std::size_t expectedCount; // in the parked query's window
};

// A query parked in its expansion (held in the expansion hook) keeps no other caller waiting,
// and what it answers once it goes on is the store as it stands then: a file read again while
// it expanded is not answered from the parse it began with.
TEST(EventStoreConcurrencyTest, OtherCallersGoOnWhileAQueryExpands) {
    const TimePoint from = utc(2030, 1, 1);
    const TimePoint to = utc(2030, 3, 1);
    const std::vector<WhileExpanding> cases{
        {"the calendars are listed",
         [](StoreFixture& fixture, const std::atomic<int>&) {
             EXPECT_EQ(fixture.store().calendars(EntityType::event).size(), 5U);
         },
         "Old", 59},
        {"another window is read",
         [](StoreFixture& fixture, const std::atomic<int>&) {
             EXPECT_FALSE(fixture.store().events(windowStart(), windowEnd()).empty());
         },
         "Old", 59},
        {"another file is written",
         [](StoreFixture& fixture, const std::atomic<int>&) {
             fixture.store().setReminderDue("home/mixed/taxes.ics", utc(2024, 4, 12, 12));
         },
         "Old", 59},
        {"the expanded file changes and the change is announced",
         [](StoreFixture& fixture, const std::atomic<int>& notified) {
             placeWhole(fixture, "work/team/busy.ics", dailyText("New", "FREQ=WEEKLY"));
             deliverChanges(fixture, notified);
             EXPECT_EQ(notified, 1);
         },
         "New", 8},
    };
    for (const WhileExpanding& test : cases) {
        SCOPED_TRACE(test.name);
        std::promise<void> entered;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic<bool> parked{false};
        StoreFixture fixture;
        fixture.write("work/team/busy.ics", dailyText("Old", "FREQ=DAILY"));
        fixture.remake([&](EventStore::Options& options) {
            options.expansionHook = [&] {
                if (!parked.exchange(true)) {
                    entered.set_value();
                    released.wait();
                }
            };
        });
        std::atomic<int> notified{0};
        const StoreSubscription subscription = fixture.store().subscribe([&] { ++notified; });
        const auto busyIn = [&fixture, from, to] {
            std::vector<StoreEvent> busy;
            for (StoreEvent& event : fixture.store().events(from, to, std::vector<std::string>{"work/team"})) {
                if (event.itemIdentifier() == "work/team/busy.ics") {
                    busy.push_back(std::move(event));
                }
            }
            return busy;
        };
        auto query = std::async(std::launch::async, busyIn);
        ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
        // A bound only against a hang: a caller that waited for the parked query never ends.
        auto other = std::async(std::launch::async, [&] { test.act(fixture, notified); });
        const bool wentOn = other.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        release.set_value();
        other.get();
        EXPECT_TRUE(wentOn) << "the other caller waited for the expansion";
        const std::vector<StoreEvent> events = query.get();
        EXPECT_EQ(events.size(), test.expectedCount);
        for (const StoreEvent& event : events) {
            EXPECT_EQ(event.title(), test.expectedTitle);
        }
        const std::vector<StoreEvent> again = busyIn();
        ASSERT_EQ(again.size(), events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(again[i].start(), events[i].start());
            EXPECT_EQ(again[i].title(), events[i].title());
        }
    }
}

// A changed file is merged into the windows made before while the lock is held only when it
// costs few steps there; one that repeats often is left for the window's next query, which
// expands it without the lock. Either way the answer is the changed file's.
TEST(EventStoreConcurrencyTest, AChangedFileThatRepeatsOftenIsExpandedAgainOnlyWithoutTheLock) {
    const TimePoint from = utc(2030, 1, 1);
    const TimePoint to = utc(2030, 3, 1);
    struct Case {
        const char* name;
        const char* rule;
        bool expandedByTheNextQuery;
    };
    const std::vector<Case> cases{
        {"a weekly rule is merged in at once", "FREQ=WEEKLY", false},
        {"a rule every minute waits for the next query", "FREQ=MINUTELY;INTERVAL=5", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::atomic<int> expansions{0};
        StoreFixture fixture;
        fixture.write("work/team/busy.ics", dailyText("Old", "FREQ=DAILY"));
        fixture.remake([&](EventStore::Options& options) { options.expansionHook = [&] { ++expansions; }; });
        std::atomic<int> notified{0};
        const StoreSubscription subscription = fixture.store().subscribe([&] { ++notified; });
        const auto busyIn = [&fixture, from, to] {
            std::vector<StoreEvent> busy;
            for (StoreEvent& event : fixture.store().events(from, to, std::vector<std::string>{"work/team"})) {
                if (event.itemIdentifier() == "work/team/busy.ics") {
                    busy.push_back(std::move(event));
                }
            }
            return busy;
        };
        ASSERT_EQ(busyIn().size(), 59U);

        placeWhole(fixture, "work/team/busy.ics", dailyText("New", test.rule));
        deliverChanges(fixture, notified);
        ASSERT_EQ(notified, 1);
        expansions = 0;
        const std::vector<StoreEvent> events = busyIn();
        EXPECT_EQ(expansions > 0, test.expandedByTheNextQuery);
        ASSERT_FALSE(events.empty());
        for (const StoreEvent& event : events) {
            EXPECT_EQ(event.title(), "New");
        }
    }
}

} // namespace
} // namespace vantor::store::testing
