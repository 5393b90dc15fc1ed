#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <future>

#include "platform/files/FileDescriptor.h"
#include "platform/files/RegularFile.h"
#include "tests/files/FileHelpers.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::files::testing {
namespace {

namespace fs = std::filesystem;

// Reads `path` on another thread. Should the read wait for a writer (as opening a FIFO
// plainly does), the guard opens the FIFO for writing after a while so that the test fails
// instead of hanging.
std::optional<FileSnapshot> readGuarded(const fs::path& path) {
    auto reading = std::async(std::launch::async, [path] { return readRegularFile(path); });
    if (reading.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "reading " << path << " waited for a writer";
        const FileDescriptor writer(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    }
    return reading.get();
}

TEST(RegularFileTest, AFifoIsNoRegularFileAndIsNeverWaitedOn) {
    test::TemporaryFolder folder;
    const fs::path fifo = folder.path() / "item.ics";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readGuarded(fifo), std::nullopt);
}

TEST(RegularFileTest, AFolderIsNoRegularFile) {
    test::TemporaryFolder folder;
    EXPECT_EQ(readRegularFile(folder.path()), std::nullopt);
}

TEST(RegularFileTest, ReadsThroughALinkUpToTheLimit) {
    test::TemporaryFolder folder;
    writeText(folder.path() / "target", "0123456789");
    fs::create_symlink("target", folder.path() / "link");

    const auto whole = readRegularFile(folder.path() / "link");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->bytes, "0123456789");
    EXPECT_EQ(whole->stamp, stampOf(folder.path() / "target"));
    EXPECT_EQ(readRegularFile(folder.path() / "link", 4)->bytes, "0123");
}

TEST(RegularFileTest, ALinkLoopHasNoTarget) {
    test::TemporaryFolder folder;
    fs::create_symlink("b", folder.path() / "a");
    fs::create_symlink("a", folder.path() / "b");
    EXPECT_THROW(linkTarget(folder.path() / "a"), std::system_error);
    EXPECT_EQ(linkTarget(folder.path() / "none"), folder.path() / "none");
}

} // namespace
} // namespace vantor::files::testing
