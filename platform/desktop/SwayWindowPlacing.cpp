#include "platform/desktop/SwayWindowPlacing.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace vantor::desktop {

namespace {

constexpr std::array<char, 6> magic{'i', '3', '-', 'i', 'p', 'c'};
constexpr int answerTimeoutMs = 500;
// sway's answers to one command are a few dozen bytes; more is no answer of its.
constexpr std::uint32_t largestAnswer = 1U << 20;

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool receiveAll(int fd, char* data, std::size_t size) {
    while (size > 0) {
        pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
        const int polled = ::poll(&ready, 1, answerTimeoutMs);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return false;
        }
        const ssize_t received = ::recv(fd, data, size, 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            return false;
        }
        data += received;
        size -= static_cast<std::size_t>(received);
    }
    return true;
}

} // namespace

SwayWindowPlacing::SwayWindowPlacing(std::string socketPath, std::function<void(const std::string&)> diagnostics) :
      socketPath_(std::move(socketPath)), diagnostics_(std::move(diagnostics)) {}

std::string SwayWindowPlacing::placeCommand(std::uint32_t x11Window, int x, int y) {
    return "[id=" + std::to_string(x11Window) + "] move absolute position " + std::to_string(x) + " " +
           std::to_string(y);
}

std::optional<WindowFrame> SwayWindowPlacing::workspaceArea(const std::string& workspaces, int x) {
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(workspaces)).array();
    std::optional<WindowFrame> first;
    for (const QJsonValue& value : list) {
        const QJsonObject workspace = value.toObject();
        if (!workspace.value(QStringLiteral("visible")).toBool()) {
            continue;
        }
        const QJsonObject rect = workspace.value(QStringLiteral("rect")).toObject();
        const WindowFrame area{rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
                               rect.value(QStringLiteral("width")).toInt(),
                               rect.value(QStringLiteral("height")).toInt()};
        if (area.width <= 0 || area.height <= 0) {
            continue;
        }
        if (x >= area.x && x < area.x + area.width) {
            return area;
        }
        if (!first) {
            first = area;
        }
    }
    return first;
}

std::optional<WindowFrame> SwayWindowPlacing::place(std::uint32_t x11Window, WindowFrame frame) {
    // Our own requests to the X server go out first: sway centres the window at each of them.
    if (const auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        x11 != nullptr && x11->connection() != nullptr) {
        xcb_flush(x11->connection());
    }
    const std::optional<std::string> workspaces = this->workspaces();
    if (!workspaces) {
        fail("sway's IPC socket " + socketPath_ + " does not answer");
        return std::nullopt;
    }
    if (const std::optional<WindowFrame> area = workspaceArea(*workspaces, frame.x)) {
        frame = fittedInto(frame, *area);
    }
    const std::optional<std::string> answer = ask(runCommandType, placeCommand(x11Window, frame.x, frame.y));
    if (!answer) {
        fail("sway's IPC socket " + socketPath_ + " does not answer");
        return std::nullopt;
    }
    if (answer->find("\"success\": false") != std::string::npos ||
        answer->find("\"success\":false") != std::string::npos) {
        fail("sway refused to place a window: " + *answer);
        return std::nullopt;
    }
    return frame;
}

std::optional<std::string> SwayWindowPlacing::workspaces() {
    const auto now = std::chrono::steady_clock::now();
    if (!workspaces_ || now - workspacesAsked_ > workspacesKept) {
        workspaces_ = ask(getWorkspacesType, std::string());
        workspacesAsked_ = now;
    }
    return workspaces_;
}

bool SwayWindowPlacing::connect() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath_.empty() || socketPath_.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
    files::FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket || ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return false;
    }
    socket_ = std::move(socket);
    return true;
}

std::optional<std::string> SwayWindowPlacing::ask(std::uint32_t type, const std::string& payload) {
    // Once more on a fresh connection when the kept one broke (sway restarted, or closed it).
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!socket_ && !connect()) {
            return std::nullopt;
        }
        std::string message(magic.begin(), magic.end());
        const auto length = static_cast<std::uint32_t>(payload.size());
        message.append(reinterpret_cast<const char*>(&length), sizeof(length));
        message.append(reinterpret_cast<const char*>(&type), sizeof(type));
        message.append(payload);
        std::array<char, magic.size() + 2 * sizeof(std::uint32_t)> header{};
        if (sendAll(socket_.get(), message.data(), message.size()) &&
            receiveAll(socket_.get(), header.data(), header.size()) &&
            std::equal(magic.begin(), magic.end(), header.begin())) {
            std::uint32_t answerLength = 0;
            std::memcpy(&answerLength, header.data() + magic.size(), sizeof(answerLength));
            std::string answer(answerLength, '\0');
            if (answerLength <= largestAnswer && receiveAll(socket_.get(), answer.data(), answer.size())) {
                return answer;
            }
        }
        socket_.reset();
    }
    return std::nullopt;
}

void SwayWindowPlacing::fail(const std::string& why) {
    if (!std::exchange(failureSaid_, true) && diagnostics_) {
        diagnostics_(why + "; the popovers stay where sway puts them");
    }
}

WindowFrame fittedInto(WindowFrame frame, const WindowFrame& area) {
    frame.x = std::max(std::min(frame.x, area.x + area.width - frame.width), area.x);
    frame.y = std::max(std::min(frame.y, area.y + area.height - frame.height), area.y);
    return frame;
}

std::unique_ptr<WindowPlacing>
makeWindowPlacing(const std::function<std::optional<std::string>(const std::string& name)>& environment,
                  std::function<void(const std::string&)> diagnostics) {
    const std::optional<std::string> swaySocket = environment("SWAYSOCK");
    if (swaySocket && !swaySocket->empty()) {
        return std::make_unique<SwayWindowPlacing>(*swaySocket, std::move(diagnostics));
    }
    return nullptr;
}

} // namespace vantor::desktop
