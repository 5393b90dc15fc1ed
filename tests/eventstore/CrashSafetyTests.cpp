#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/eventstore/StoreError.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

struct Interrupted : std::runtime_error {
    Interrupted() : std::runtime_error("interrupted") {}
};

std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A write interrupted at every step of the replacement leaves the old file or the new one,
// whole, and no temporary file.
TEST(EventStoreCrashSafetyTest, AnInterruptedWriteLeavesTheOldFileOrTheNewOne) {
    const std::vector<WriteStep> steps{WriteStep::temporaryCreated, WriteStep::partiallyWritten, WriteStep::written,
                                       WriteStep::synced, WriteStep::renamed};
    std::string completed;
    {
        StoreFixture reference;
        reference.store().completeReminder("home/mixed/taxes.ics");
        completed = reference.read("home/mixed/taxes.ics");
    }
    for (const WriteStep failing : steps) {
        StoreFixture fixture;
        fixture.remake([failing](EventStore::Options& options) {
            options.writeStepHook = [failing](WriteStep step) {
                if (step == failing) {
                    throw Interrupted();
                }
            };
        });
        const std::string before = fixture.read("home/mixed/taxes.ics");
        const auto entriesBefore = folderEntries(fixture.root() / "home/mixed");
        EXPECT_THROW(fixture.store().completeReminder("home/mixed/taxes.ics"), Interrupted);
        const std::string after = fixture.read("home/mixed/taxes.ics");
        if (failing == WriteStep::renamed) {
            EXPECT_EQ(after, completed) << "renamed: the new file is in place";
        } else {
            EXPECT_EQ(after, before) << static_cast<int>(failing);
            EXPECT_EQ(fixture.store().incompleteReminders(windowStart(), windowEnd()).size(), 2U)
                << "nothing changed in memory either";
        }
        EXPECT_EQ(folderEntries(fixture.root() / "home/mixed"), entriesBefore) << "no temporary file is left";
    }
}

TEST(EventStoreCrashSafetyTest, ATemporaryFileLeftByACrashIsNoItem) {
    StoreFixture fixture;
    fixture.write("home/mixed/.taxes.ics.vantor-tmp-AbC123", fixture.read("home/mixed/dinner.ics"));
    fixture.write("home/mixed/.hidden.ics", fixture.read("home/mixed/dinner.ics"));
    fixture.remake([](EventStore::Options&) {});
    const auto events = fixture.store().events(windowStart(), windowEnd(), std::vector<std::string>{"home/mixed"});
    EXPECT_EQ(events.size(), 1U);
}

} // namespace
} // namespace vantor::store::testing
