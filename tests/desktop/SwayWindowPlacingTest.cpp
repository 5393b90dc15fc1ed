// Placing windows through sway's IPC socket, against a stand-in that speaks its protocol.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/desktop/SwayWindowPlacing.h"
#include "platform/files/FileDescriptor.h"

namespace vantor::desktop {
namespace {

struct Message {
    std::uint32_t type = 0;
    std::string payload;
};

bool readExactly(int fd, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size, 0);
        if (got <= 0) {
            return false;
        }
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

// A stand-in for sway's IPC socket: answers GET_WORKSPACES with `workspaces` and every
// command with `commandAnswer`, and keeps the messages it got.
class FakeSway {
public:
    std::string workspaces;
    std::string commandAnswer = R"([ { "success": true } ])";
    std::vector<Message> received;

    explicit FakeSway(std::string socketPath) : path_(std::move(socketPath)) {
        listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        EXPECT_EQ(::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(listener_.get(), 1), 0);
    }

    // Serves one connection until the client closes it, on a thread of its own.
    void serve() {
        thread_ = std::thread([this] {
            const files::FileDescriptor client(::accept(listener_.get(), nullptr, nullptr));
            std::array<char, 14> header{};
            while (readExactly(client.get(), header.data(), header.size())) {
                Message message;
                std::uint32_t length = 0;
                std::memcpy(&length, header.data() + 6, 4);
                std::memcpy(&message.type, header.data() + 10, 4);
                message.payload.resize(length);
                if (!readExactly(client.get(), message.payload.data(), length)) {
                    return;
                }
                received.push_back(message);
                const std::string& answer = message.type == 1 ? workspaces : commandAnswer;
                std::string reply = std::string(header.data(), 6);
                const auto answerLength = static_cast<std::uint32_t>(answer.size());
                reply.append(reinterpret_cast<const char*>(&answerLength), 4);
                reply.append(reinterpret_cast<const char*>(&message.type), 4);
                reply.append(answer);
                ::send(client.get(), reply.data(), reply.size(), MSG_NOSIGNAL);
            }
        });
    }
    void join() { thread_.join(); }

private:
    std::string path_;
    files::FileDescriptor listener_;
    std::thread thread_;
};

// One output 1366 wide with a 26-pixel bar at the top, and a second one to its right.
const std::string twoOutputs = R"([
  { "num": 1, "name": "1", "visible": true, "focused": true, "output": "HEADLESS-1",
    "rect": { "x": 0, "y": 26, "width": 1366, "height": 742 } },
  { "num": 2, "name": "2", "visible": false, "focused": false, "output": "HEADLESS-1",
    "rect": { "x": 0, "y": 26, "width": 1366, "height": 742 } },
  { "num": 3, "name": "3", "visible": true, "focused": false, "output": "HEADLESS-2",
    "rect": { "x": 1366, "y": 0, "width": 1024, "height": 768 } } ])";

TEST(SwayWindowPlacing, MovesTheWindowByItsX11IdKeepingItOffTheBar) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string socket = folder.filePath(QStringLiteral("sway-ipc.sock")).toStdString();
    FakeSway sway(socket);
    sway.workspaces = twoOutputs;
    sway.serve();
    std::vector<std::string> said;
    std::optional<WindowFrame> placed;
    {
        SwayWindowPlacing placing(socket, [&said](const std::string& line) { said.push_back(line); });
        placed = placing.place(4194310, WindowFrame{1175, 14, 191, 290});
    }
    sway.join();
    ASSERT_EQ(sway.received.size(), 2U);
    EXPECT_EQ(sway.received[0].type, SwayWindowPlacing::getWorkspacesType);
    EXPECT_EQ(sway.received[1].type, SwayWindowPlacing::runCommandType);
    EXPECT_EQ(sway.received[1].payload, "[id=4194310] move absolute position 1175 26");
    EXPECT_EQ(placed, (WindowFrame{1175, 26, 191, 290}));
    EXPECT_TRUE(said.empty());
}

TEST(SwayWindowPlacing, ARefusalIsSaidOnceAndReportedAsNoPlace) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string socket = folder.filePath(QStringLiteral("sway-ipc.sock")).toStdString();
    FakeSway sway(socket);
    sway.workspaces = twoOutputs;
    sway.commandAnswer = R"([ { "success": false, "error": "No matching node." } ])";
    sway.serve();
    std::vector<std::string> said;
    {
        SwayWindowPlacing placing(socket, [&said](const std::string& line) { said.push_back(line); });
        EXPECT_FALSE(placing.place(7, WindowFrame{100, 100, 50, 50}).has_value());
        EXPECT_FALSE(placing.place(7, WindowFrame{100, 100, 50, 50}).has_value());
    }
    sway.join();
    ASSERT_EQ(said.size(), 1U);
    EXPECT_NE(said[0].find("No matching node"), std::string::npos) << said[0];
}

TEST(SwayWindowPlacing, NoSocketIsSaidOnce) {
    std::vector<std::string> said;
    SwayWindowPlacing placing("/nonexistent/sway-ipc.sock", [&said](const std::string& line) { said.push_back(line); });
    EXPECT_FALSE(placing.place(7, WindowFrame{100, 100, 50, 50}).has_value());
    EXPECT_FALSE(placing.place(7, WindowFrame{100, 100, 50, 50}).has_value());
    EXPECT_EQ(said.size(), 1U);
}

TEST(SwayWindowPlacing, TheWorkspaceIsTheVisibleOneAcrossWhoseWidthTheWindowLies) {
    EXPECT_EQ(SwayWindowPlacing::workspaceArea(twoOutputs, 500), (WindowFrame{0, 26, 1366, 742}));
    EXPECT_EQ(SwayWindowPlacing::workspaceArea(twoOutputs, 1400), (WindowFrame{1366, 0, 1024, 768}));
    EXPECT_EQ(SwayWindowPlacing::workspaceArea(twoOutputs, 5000), (WindowFrame{0, 26, 1366, 742}));
    EXPECT_FALSE(SwayWindowPlacing::workspaceArea("not json", 0).has_value());
}

struct FitCase {
    const char* name;
    WindowFrame frame;
    WindowFrame fitted;
};

class FittedInto : public ::testing::TestWithParam<FitCase> {};

TEST_P(FittedInto, MovesTheFrameTheLeastIntoTheArea) {
    const WindowFrame area{0, 26, 1366, 742};
    EXPECT_EQ(fittedInto(GetParam().frame, area), GetParam().fitted);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FittedInto,
    ::testing::Values(FitCase{"Inside", {100, 100, 200, 300}, {100, 100, 200, 300}},
                      FitCase{"OnTheBar", {1175, 14, 191, 290}, {1175, 26, 191, 290}},
                      FitCase{"PastTheRightEdge", {1300, 30, 191, 290}, {1175, 30, 191, 290}},
                      FitCase{"PastTheBottom", {10, 600, 100, 300}, {10, 468, 100, 300}},
                      FitCase{"TallerThanTheAreaKeepsItsTop", {10, 400, 100, 900}, {10, 26, 100, 900}}),
    [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vantor::desktop
