#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/WindowPlacing.h"
#include "platform/files/FileDescriptor.h"

namespace vantor::desktop {

// sway's IPC (the i3 protocol: "i3-ipc", the payload's length and the message type as 32-bit
// numbers of this machine's byte order, then the payload) over a Unix socket: each placing
// asks for the workspaces, whose rectangles leave out the bars (kept for a moment: a popover's
// animation places it many times), fits the frame into the one shown at its place, and runs
// the command "[id=<window>] move absolute position <x> <y>", after the program's own
// requests to the X server have gone out, so that sway hears of a move or resize first.
// The connection is made on first use and again after it broke. A failure is said once,
// through `diagnostics`, and the window stays where sway put it.
class SwayWindowPlacing final : public WindowPlacing {
public:
    SwayWindowPlacing(std::string socketPath, std::function<void(const std::string&)> diagnostics);

    std::optional<WindowFrame> place(std::uint32_t x11Window, WindowFrame frame) override;

    // Sends one message of the type and returns sway's JSON answer; none when the socket does
    // not answer.
    std::optional<std::string> ask(std::uint32_t type, const std::string& payload);

    static constexpr std::uint32_t runCommandType = 0;
    static constexpr std::uint32_t getWorkspacesType = 1;

    static std::string placeCommand(std::uint32_t x11Window, int x, int y);
    // Of sway's answer to GET_WORKSPACES, the rectangle of the visible workspace across whose
    // width the x lies (a point on a bar lies above it), else of the first visible one; none
    // when there is none.
    static std::optional<WindowFrame> workspaceArea(const std::string& workspaces, int x);

private:
    bool connect();
    void fail(const std::string& why);
    // sway's workspaces, asked again when the last answer is older than a moment.
    std::optional<std::string> workspaces();

    static constexpr std::chrono::seconds workspacesKept{2};

    std::string socketPath_;
    std::function<void(const std::string&)> diagnostics_;
    files::FileDescriptor socket_;
    bool failureSaid_ = false;
    std::optional<std::string> workspaces_;
    std::chrono::steady_clock::time_point workspacesAsked_;
};

} // namespace vantor::desktop
