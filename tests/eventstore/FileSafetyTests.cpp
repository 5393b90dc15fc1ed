#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>

#include "platform/eventstore/StoreError.h"
#include "tests/eventstore/StoreFixture.h"

namespace vantor::store::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const std::string taxes = "home/mixed/taxes.ics";

// The fixture's taxes reminder with `extra` lines inside its VTODO and `outside` lines after it.
std::string taxesWith(const std::string& extra, const std::string& outside = "") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Fixtures//EN\r\nBEGIN:VTODO\r\n"
           "UID:taxes@example.com\r\nDTSTAMP:20240101T000000Z\r\nDUE;VALUE=DATE:20240415\r\nSUMMARY:Taxes\r\n" +
           extra + "END:VTODO\r\n" + outside + "END:VCALENDAR\r\n";
}

StoreError::Code errorOf(const std::function<void()>& write) {
    try {
        write();
    } catch (const StoreError& error) {
        return error.code();
    }
    ADD_FAILURE() << "the write went through";
    return StoreError::Code::io;
}

struct LossCase {
    const char* name;
    std::string extra;
    std::string outside;
};

class EventStoreLossTest : public ::testing::TestWithParam<LossCase> {};

// A write rewrites the whole file: what libical would drop on the way refuses the write.
TEST_P(EventStoreLossTest, AWriteThatWouldDropContentIsRefusedAndChangesNothing) {
    StoreFixture fixture;
    const std::string text = taxesWith(GetParam().extra, GetParam().outside);
    fixture.write(taxes, text);

    EXPECT_EQ(errorOf([&] { fixture.store().completeReminder(taxes); }), StoreError::Code::wouldLoseContent);
    EXPECT_EQ(errorOf([&] { fixture.store().setReminderDue(taxes, utc(2024, 4, 20)); }),
              StoreError::Code::wouldLoseContent);
    EXPECT_EQ(fixture.read(taxes), text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EventStoreLossTest,
    ::testing::Values(
        LossCase{"NestedXComponent",
                 "BEGIN:X-NOTES\r\nX-TEXT:kept\r\nBEGIN:X-INNER\r\nX-B:2\r\nEND:X-INNER\r\nEND:X-NOTES\r\n", ""},
        LossCase{"TopLevelXComponent", "", "BEGIN:X-SYNC-STATE\r\nX-TOKEN:abc\r\nEND:X-SYNC-STATE\r\n"},
        LossCase{"Location", "BEGIN:VLOCATION\r\nUID:room-1\r\nNAME:Room 1\r\nEND:VLOCATION\r\n", ""},
        LossCase{"Participant", "BEGIN:PARTICIPANT\r\nUID:p-1\r\nPARTICIPANT-TYPE:ACTIVE\r\nEND:PARTICIPANT\r\n", ""},
        LossCase{"RuleWithUnknownPart", "RRULE:FREQ=WEEKLY;X-EXTRA=1\r\n", ""},
        LossCase{"UnreadableStart", "DTSTART:notadate\r\n", ""},
        LossCase{"DeeplyNested",
                 [] {
                     std::string nested;
                     for (int level = 0; level < 40; ++level) {
                         nested = "BEGIN:X-LEVEL\r\n" + nested + "END:X-LEVEL\r\n";
                     }
                     return nested;
                 }(),
                 ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// libical would write these in another way (the list split at the escaped comma, the empty
// line dropped); the store writes them back as they were instead of refusing.
TEST(EventStoreWriteSafetyTest, ValuesLibicalWouldRewriteAreKeptAsTheyWere) {
    StoreFixture fixture;
    fixture.write(taxes, taxesWith("CATEGORIES:Home\\,Garden\r\nX-SYNC-TOKEN:\r\n"));
    fixture.store().completeReminder(taxes);
    const std::string text = fixture.read(taxes);
    EXPECT_THAT(text, HasSubstr("STATUS:COMPLETED"));
    EXPECT_THAT(text, HasSubstr("\r\nCATEGORIES:Home\\,Garden\r\nX-SYNC-TOKEN:\r\n"));
}

TEST(EventStoreWriteSafetyTest, WhatLibicalKeepsDoesNotStopAWrite) {
    StoreFixture fixture;
    fixture.write(taxes, taxesWith("CATEGORIES:Home,Paperwork\r\nCATEGORIES:Money\r\nX-MOZ-GENERATION:3\r\n"
                                   "X-ALT-DESC;FMTTYPE=text/html:<p>Taxes\\, forms\\; receipts</p>\r\n"
                                   "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DURATION:-PT15M\r\n"
                                   "DESCRIPTION:Taxes\r\nEND:VALARM\r\n"));
    fixture.store().completeReminder(taxes);
    const std::string text = fixture.read(taxes);
    EXPECT_THAT(text, HasSubstr("STATUS:COMPLETED"));
    EXPECT_THAT(text, HasSubstr("X-MOZ-GENERATION:3"));
    EXPECT_THAT(text, HasSubstr("Paperwork"));
}

TEST(EventStoreWriteSafetyTest, ASymlinkedItemIsWrittenThroughToItsTarget) {
    StoreFixture fixture;
    fs::create_directory(fixture.root() / ".elsewhere");
    fs::rename(fixture.root() / taxes, fixture.root() / ".elsewhere/taxes.ics");
    fs::create_symlink("../../.elsewhere/taxes.ics", fixture.root() / taxes);

    fixture.store().completeReminder(taxes);

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(fixture.root() / taxes)));
    EXPECT_THAT(fixture.read(".elsewhere/taxes.ics"), HasSubstr("STATUS:COMPLETED"));
    EXPECT_EQ(fixture.store().incompleteReminders(windowStart(), windowEnd()).size(), 1U);
}

TEST(EventStoreWriteSafetyTest, AFolderFlushThatFailsAfterTheWriteLandedIsAWarningNotAFailure) {
    StoreFixture fixture;
    fixture.remake([](EventStore::Options& options) {
        options.syncFolderHook = [](int) {
            errno = EIO;
            return false;
        };
    });
    ASSERT_EQ(fixture.store().incompleteReminders(windowStart(), windowEnd()).size(), 2U);

    EXPECT_NO_THROW(fixture.store().completeReminder(taxes));

    EXPECT_THAT(fixture.read(taxes), HasSubstr("STATUS:COMPLETED"));
    EXPECT_EQ(fixture.store().incompleteReminders(windowStart(), windowEnd()).size(), 1U)
        << "what the store holds follows the write";
    EXPECT_THAT(fixture.warnings(), ::testing::Contains(HasSubstr("could not flush")));
}

TEST(EventStoreWriteSafetyTest, AnItemWhoseNameIsNearTheLengthLimitCanBeWritten) {
    StoreFixture fixture;
    const std::string name = "home/mixed/" + std::string(240, 't') + ".ics";
    fs::rename(fixture.root() / taxes, fixture.root() / name);

    fixture.store().completeReminder(name);

    EXPECT_THAT(fixture.read(name), HasSubstr("STATUS:COMPLETED"));
}

TEST(EventStoreFolderTest, ATemporaryFileLeftByAKilledWriteIsCleanedUp) {
    StoreFixture fixture;
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const std::string leftOver = "home/mixed/.vantor-tmp-" + std::to_string(child) + "-AbC123";
    fixture.write(leftOver, fixture.read(taxes));
    fs::last_write_time(fixture.root() / leftOver, fs::file_time_type::clock::now() - std::chrono::minutes(5));

    EXPECT_EQ(fixture.store().incompleteReminders(windowStart(), windowEnd()).size(), 2U);

    EXPECT_FALSE(fs::exists(fixture.root() / leftOver));
}

TEST(EventStoreFolderTest, CalendarsAreFoundAtAnyDepth) {
    StoreFixture fixture;
    std::string folder = "deep";
    for (int level = 0; level < 20; ++level) {
        folder += "/level" + std::to_string(level);
    }
    fs::create_directories(fixture.root() / folder);
    fs::copy_file(fixture.root() / taxes, fixture.root() / folder / "taxes.ics");

    std::vector<std::string> identifiers;
    for (const StoreCalendar& calendar : fixture.store().calendars(EntityType::reminder)) {
        identifiers.emplace_back(calendar.identifier.str());
    }
    EXPECT_THAT(identifiers, ::testing::Contains(folder));
}

TEST(EventStoreFolderTest, AFolderLinkedIntoItselfEndsTheWalk) {
    StoreFixture fixture;
    fs::create_symlink("..", fixture.root() / "home/mixed/loop");
    EXPECT_EQ(fixture.store().incompleteReminders(windowStart(), windowEnd()).size(), 2U);
}

// Loads the store on another thread; should it wait on a FIFO, the guard gives the FIFOs a
// writer after a while so that the test fails instead of hanging.
TEST(EventStoreFolderTest, FifosAmongTheFilesAreSkippedWithoutWaiting) {
    StoreFixture fixture;
    const std::vector<fs::path> fifos{fixture.root() / "home/mixed/pipe.ics", fixture.root() / "work/team/displayname"};
    fs::remove(fifos[1]);
    for (const fs::path& fifo : fifos) {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
    auto loading = std::async(std::launch::async, [&fixture] {
        return fixture.store().incompleteReminders(windowStart(), windowEnd()).size();
    });
    while (loading.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "the store waited on a FIFO";
        for (const fs::path& fifo : fifos) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                ::close(writer);
            }
        }
    }
    EXPECT_EQ(loading.get(), 2U);
    std::vector<std::string> identifiers;
    for (const StoreCalendar& calendar : fixture.store().calendars(EntityType::event)) {
        identifiers.emplace_back(calendar.identifier.str());
    }
    EXPECT_THAT(identifiers, ::testing::Contains("work/team")) << "a FIFO for a metadata file is ignored";
}

} // namespace
} // namespace vantor::store::testing
