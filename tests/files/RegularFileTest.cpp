#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <fstream>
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

// A folder's descriptor as the store opens it to read the files in it.
FileDescriptor openFolder(const fs::path& folder) {
    return FileDescriptor(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Binds a Unix socket at `path`: a file that stat sees and open refuses.
FileDescriptor socketAt(const fs::path& path) {
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return socket;
}

TEST(RegularFileTest, AReadInAFolderTellsWhatItFound) {
    test::TemporaryFolder folder;
    writeText(folder.path() / "item.ics", "0123456789");
    writeText(folder.path() / "large.ics", std::string(2048, 'x'));
    writeText(folder.path() / "empty.ics", "");
    fs::create_symlink("item.ics", folder.path() / "link.ics");
    fs::create_symlink("nowhere.ics", folder.path() / "dangling.ics");
    fs::create_symlink("loop.ics", folder.path() / "loop.ics");
    fs::create_directory(folder.path() / "folder.ics");
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.ics").c_str(), 0600), 0);
    const FileDescriptor socket = socketAt(folder.path() / "socket.ics");
    const FileDescriptor at = openFolder(folder.path());
    ASSERT_TRUE(at);

    struct Case {
        const char* name;
        FileReadResult result;
        std::string bytes;
    };
    const Case cases[] = {
        {"item.ics", FileReadResult::read, "0123456789"}, {"empty.ics", FileReadResult::read, ""},
        {"link.ics", FileReadResult::read, "0123456789"}, {"large.ics", FileReadResult::overLimit, ""},
        {"missing.ics", FileReadResult::gone, ""},        {"dangling.ics", FileReadResult::gone, ""},
        {"loop.ics", FileReadResult::gone, ""},           {"folder.ics", FileReadResult::unreadable, ""},
        {"pipe.ics", FileReadResult::unreadable, ""},     {"socket.ics", FileReadResult::unreadable, ""},
    };
    std::string buffer = "what the last file held";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = readWholeRegularFileAt(at.get(), c.name, 1024, buffer);
        EXPECT_EQ(read.result, c.result);
        EXPECT_EQ(buffer, c.bytes) << "the buffer holds this file's content only";
        if (c.result == FileReadResult::read || c.result == FileReadResult::overLimit) {
            EXPECT_EQ(read.stamp, stampOf(folder.path() / c.name));
        }
        EXPECT_EQ(stampAt(at.get(), c.name), stampOf(folder.path() / c.name));
        const FileRead byPath = readWholeRegularFileAt(AT_FDCWD, (folder.path() / c.name).c_str(), 1024, buffer);
        EXPECT_EQ(byPath.result, c.result) << "a path reads the same";
    }
}

// The stamp and the size come from fstat; the file may change before it is read.
TEST(RegularFileTest, AFileThatChangedSinceItsStampIsReadToItsEnd) {
    constexpr std::size_t limit = 64;
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        FileReadResult result;
        std::string bytes;
    };
    const Case cases[] = {
        {"shrunk", "0123456789", "0123", FileReadResult::read, "0123"},
        {"emptied", "0123456789", "", FileReadResult::read, ""},
        {"grown", "0123", "0123456789", FileReadResult::read, "0123456789"},
        {"grown to the limit", "0", std::string(limit, 'y'), FileReadResult::read, std::string(limit, 'y')},
        {"grown over the limit", "0123", std::string(limit + 1, 'z'), FileReadResult::overLimit, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TemporaryFolder folder;
        const fs::path path = folder.path() / "item.ics";
        writeText(path, c.before);
        const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        const auto stamp = stampOf(path);
        ASSERT_TRUE(stamp);
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << c.after; // in place
        fs::resize_file(path, c.after.size());

        std::string buffer;
        const FileRead read = readOpenedRegularFile(file.get(), *stamp, limit, buffer);
        EXPECT_EQ(read.result, c.result);
        EXPECT_EQ(buffer, c.bytes);
        EXPECT_EQ(read.stamp, *stamp) << "the stamp it was opened with: the change is announced and read again";
    }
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
