#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/files/AtomicReplace.h"
#include "platform/files/TemporaryFiles.h"
#include "tests/files/FileHelpers.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::files::testing {
namespace {

namespace fs = std::filesystem;

void age(const fs::path& path, std::chrono::seconds by) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

struct AbandonedCase {
    const char* name;
    std::string fileName;
    std::chrono::seconds age;
    bool removed;
};

class RemoveIfAbandonedTest : public ::testing::TestWithParam<AbandonedCase> {};

TEST_P(RemoveIfAbandonedTest, RemovesOnlyWhatAKilledWriteLeft) {
    const AbandonedCase& abandoned = GetParam();
    test::TemporaryFolder folder;
    const fs::path path = folder.path() / abandoned.fileName;
    writeText(path, "a whole copy");
    age(path, abandoned.age);

    EXPECT_EQ(removeIfAbandoned(folder.path(), abandoned.fileName), abandoned.removed);
    EXPECT_EQ(fs::exists(path), !abandoned.removed);
}

const pid_t ended = endedProcess();
const std::string endedWriter = ".vantor-tmp-" + std::to_string(ended) + "-AbC123";

INSTANTIATE_TEST_SUITE_P(
    Files, RemoveIfAbandonedTest,
    ::testing::Values(
        AbandonedCase{"WriterEnded", endedWriter, std::chrono::minutes(5), true},
        AbandonedCase{"WriterEndedJustNow", endedWriter, std::chrono::seconds(0), false},
        AbandonedCase{"WriterRunning", ".vantor-tmp-" + std::to_string(::getpid()) + "-AbC123", std::chrono::hours(5),
                      false},
        AbandonedCase{"EarlierVersionLongAgo", ".taxes.ics.vantor-tmp-AbC123", std::chrono::hours(2), true},
        AbandonedCase{"EarlierVersionRecently", ".taxes.ics.vantor-tmp-AbC123", std::chrono::minutes(5), false},
        AbandonedCase{"NoTemporaryFile", ".hidden.ics", std::chrono::hours(5), false},
        AbandonedCase{"AnItem", "taxes.ics", std::chrono::hours(5), false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The program quits while a write is still under way (a slow disk, a stalled network folder)
// and gives it up: its temporary file goes at once, not at the next start, and the file it was
// to replace stays as it was.
TEST(TemporaryFilesTest, AWriteGivenUpAtQuitLeavesNoTemporaryFile) {
    test::TemporaryFolder folder;
    const fs::path file = folder.path() / "item.ics";
    writeText(file, "as it was");
    ReplaceOptions options;
    options.stepHook = [&](ReplaceStep step) {
        if (step == ReplaceStep::partiallyWritten) {
            removeUnfinishedTemporaryFiles(); // what quitting does when it stops waiting
            EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"item.ics"});
        }
    };
    EXPECT_THROW(replaceFile(file, std::string(100000, 'x'), options), ReplaceError);
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"item.ics"});
    EXPECT_EQ(readText(file), "as it was");
}

TEST(TemporaryFilesTest, TheTemporaryNameIsShortWhateverTheFileIsCalled) {
    const std::string name = temporaryFileTemplate();
    EXPECT_TRUE(isTemporaryFileName(name));
    EXPECT_LE(name.size(), 32U);
}

} // namespace
} // namespace vantor::files::testing
