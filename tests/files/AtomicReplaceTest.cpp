#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>

#include "platform/files/AtomicReplace.h"
#include "tests/files/FileHelpers.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::files::testing {
namespace {

namespace fs = std::filesystem;

struct Folder : ::testing::Test {
    test::TemporaryFolder folder;
    fs::path file = folder.path() / "item.ics";
};

using AtomicReplaceTest = Folder;

TEST_F(AtomicReplaceTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    fs::create_directory(folder.path() / "dotfiles");
    const fs::path target = folder.path() / "dotfiles" / "settings.json";
    writeText(target, "old");
    const fs::path link = folder.path() / "settings.json";
    fs::create_symlink("dotfiles/settings.json", link);

    replaceFile(link, "new");

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << "the link stays a link";
    EXPECT_EQ(readText(target), "new");
    EXPECT_EQ(entriesOf(folder.path() / "dotfiles"), std::vector<std::string>{"settings.json"});
}

TEST_F(AtomicReplaceTest, ALinkToAFileNotYetMadeMakesTheFile) {
    const fs::path link = folder.path() / "settings.json";
    fs::create_symlink("dotfiles/settings.json", link);

    replaceFile(link, "new");

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(readText(folder.path() / "dotfiles" / "settings.json"), "new");
}

TEST_F(AtomicReplaceTest, AFolderThatCannotBeFlushedIsAWarningAfterTheWriteLanded) {
    writeText(file, "old");
    std::vector<std::string> warnings;
    ReplaceOptions options;
    options.syncFolder = [](int) {
        errno = EIO;
        return false;
    };
    options.warning = [&warnings](const std::string& line) { warnings.push_back(line); };

    EXPECT_NO_THROW(replaceFile(file, "new", options));

    EXPECT_EQ(readText(file), "new");
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
}

TEST_F(AtomicReplaceTest, ANewFileGetsTheModeAskedForAndAReplacedOneKeepsItsOwn) {
    ReplaceOptions options;
    options.newFileMode = 0644;
    replaceFile(folder.path() / "new" / "entry.desktop", "text", options);
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "new" / "entry.desktop").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644U);

    writeText(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    replaceFile(file, "new", options);
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST_F(AtomicReplaceTest, AFileWhoseNameIsNearTheLengthLimitCanBeReplaced) {
    const fs::path longName = folder.path() / (std::string(250, 'n') + ".ics");
    writeText(longName, "old");
    const auto before = stampOf(longName);

    ReplaceOptions options;
    options.expected = [&before](const FileStamp& displaced) { return displaced == *before; };
    replaceFile(longName, "new", options);

    EXPECT_EQ(readText(longName), "new");
}

// Another program's change must survive, wherever in the replacement it lands.
struct RaceCase {
    const char* name;
    bool changeWhileWritten; // lands before the new file is put in place
    bool changeWhileChecked; // lands while the displaced file is looked at
    bool refused;
};

class ReplaceRaceTest : public Folder, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(ReplaceRaceTest, AnotherProgramsChangeIsNeverOverwritten) {
    const RaceCase& race = GetParam();
    writeText(file, "old");
    const auto before = stampOf(file);
    ReplaceOptions options;
    options.stepHook = [&](ReplaceStep step) {
        if (step == ReplaceStep::synced && race.changeWhileWritten) {
            replaceAsAnotherProgram(file, "theirs");
        }
    };
    options.expected = [&](const FileStamp& displaced) {
        if (race.changeWhileChecked) {
            replaceAsAnotherProgram(file, "theirs");
        }
        return displaced == *before;
    };

    if (race.refused) {
        try {
            replaceFile(file, "ours", options);
            ADD_FAILURE() << "the replacement went through";
        } catch (const ReplaceError& error) {
            EXPECT_EQ(error.kind(), ReplaceError::Kind::conflict);
        }
    } else {
        replaceFile(file, "ours", options);
    }
    EXPECT_EQ(readText(file), "theirs");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"item.ics"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Races, ReplaceRaceTest,
                         ::testing::Values(RaceCase{"ChangeWhileWritten", true, false, true},
                                           RaceCase{"ChangeWhileTheDisplacedFileIsChecked", false, true, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AtomicReplaceTest, AnInterruptedReplacementLeavesTheOldFileAndNoTemporaryFile) {
    writeText(file, "old");
    ReplaceOptions options;
    options.stepHook = [](ReplaceStep step) {
        if (step == ReplaceStep::written) {
            throw std::runtime_error("interrupted");
        }
    };
    EXPECT_THROW(replaceFile(file, "new", options), std::runtime_error);
    EXPECT_EQ(readText(file), "old");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"item.ics"});
}

} // namespace
} // namespace vantor::files::testing
