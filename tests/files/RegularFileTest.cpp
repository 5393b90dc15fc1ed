#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <future>

#include "platform/files/FileDescriptor.h"
#include "platform/files/RegularFile.h"
#include "tests/files/FileHelpers.h"
#include "tests/support/BytesRead.h"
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

TEST(RegularFileTest, AWholeReadTakesNothingOfAFileOverTheLimit) {
    constexpr std::size_t limit = 1024;
    struct Case {
        const char* name;
        std::uintmax_t size;
        bool overLimit;
    };
    const Case cases[] = {
        {"empty", 0, false},
        {"at the limit", limit, false},
        {"one byte over", limit + 1, true},
        {"a gigabyte", std::uintmax_t{1} << 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder folder;
        const fs::path path = folder.path() / "item.ics";
        writeText(path, "");
        fs::resize_file(path, c.size); // sparse: costs no disk

        const std::uint64_t before = test::bytesReadByThisProcess();
        const auto snapshot = readWholeRegularFile(path, limit);
        const std::uint64_t read = test::bytesReadByThisProcess() - before;

        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->overLimit, c.overLimit);
        EXPECT_EQ(snapshot->bytes.size(), c.overLimit ? 0 : c.size);
        EXPECT_EQ(snapshot->stamp, stampOf(path));
        EXPECT_LE(read, limit + 1 + test::bytesOfOneLook) << "no more than the limit and one byte is read";
    }
}

TEST(RegularFileTest, AWholeReadOfAFifoOrFolderIsNone) {
    test::TemporaryFolder folder;
    const fs::path fifo = folder.path() / "item.ics";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readWholeRegularFile(fifo, 1024), std::nullopt);
    EXPECT_EQ(readWholeRegularFile(folder.path(), 1024), std::nullopt);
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
