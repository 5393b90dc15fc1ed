#include "controls/PointerState.h"

#include <cstdlib>
#include <memory>

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace vantor::controls {

std::optional<PointerState> currentPointerState()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr), &std::free);
    if (!reply) {
        return std::nullopt;
    }
    constexpr std::uint16_t anyButton = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return PointerState{QPoint(reply->root_x, reply->root_y), (reply->mask & anyButton) != 0};
}

} // namespace vantor::controls
