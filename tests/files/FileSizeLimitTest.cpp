#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/files/AtomicReplace.h"
#include "platform/files/FileSizeLimit.h"
#include "tests/files/FileHelpers.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::files::testing {
namespace {

// In a child process with a file-size limit of 1 KiB: replaces a file by 4 KiB and exits
// with 0 when the replacement failed with "File too large" and left the old file, 1 when it
// failed otherwise, 2 when it did not fail.
int replaceOverTheLimitInAChild(const std::filesystem::path& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{1024, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(3);
        }
        letWritesOverTheSizeLimitFail();
        try {
            replaceFile(path, std::string(4096, 'x'));
        } catch (const ReplaceError& error) {
            const bool told = std::string(error.what()).find("File too large") != std::string::npos;
            ::_exit(told && readText(path) == "old" ? 0 : 1);
        }
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(FileSizeLimitTest, AWriteOverTheLimitFailsAndIsReportedInsteadOfEndingTheProgram) {
    test::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "item.ics";
    writeText(path, "old");

    const int status = replaceOverTheLimitInAChild(path);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readText(path), "old");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"item.ics"}) << "no temporary file is left";
}

} // namespace
} // namespace vantor::files::testing
