#include "platform/statusbar/StatusBarPlan.h"

#include <cstdlib>
#include <memory>

#include <QGuiApplication>

#include "platform/statusbar/XcbAtom.h"

namespace vantor::statusbar {

namespace {

constexpr auto belowThePanels = "the items show in a bar window at the top of the screen, below the desktop's panels";
constexpr auto askForATray = "add a tray to the bar (waybar's \"tray\" module) and the items show there";

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// A property of the window as the server holds it; null when there is none.
std::unique_ptr<xcb_get_property_reply_t, FreeReply> property(xcb_connection_t* connection, xcb_window_t window,
                                                              xcb_atom_t name, xcb_atom_t type) {
    const auto cookie = xcb_get_property(connection, 0, window, name, type, 0, 256);
    return std::unique_ptr<xcb_get_property_reply_t, FreeReply>(xcb_get_property_reply(connection, cookie, nullptr));
}

// The name the X11 window manager gives itself; empty without one (or without X11).
QString windowManagerName() {
    const auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return {};
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return {};
    }
    const auto check =
        property(connection, screen->root, internAtom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || check->format != 32 || xcb_get_property_value_length(check.get()) < 4) {
        return {};
    }
    const xcb_window_t manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name =
        property(connection, manager, internAtom(connection, "_NET_WM_NAME"), internAtom(connection, "UTF8_STRING"));
    if (!name || name->format != 8) {
        return {};
    }
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(name.get())),
                             xcb_get_property_value_length(name.get()));
}

} // namespace

StatusBarPlan planStatusBar(StatusBarChoice setting, bool trayPresent, bool barWindowPlaceable) {
    if (!barWindowPlaceable) {
        if (setting == StatusBarChoice::bar) {
            return {StatusBarChoice::tray, std::string("the \"status_bar\" setting asks for a bar window, which this "
                                                       "compositor (sway, wlroots) cannot place; ") +
                                               askForATray};
        }
        return {StatusBarChoice::tray,
                trayPresent ? std::string()
                            : std::string("no tray host on the session bus, and this compositor (sway, wlroots) cannot "
                                          "place a bar window: ") +
                                  askForATray};
    }
    switch (setting) {
    case StatusBarChoice::bar:
        return {StatusBarChoice::bar, std::string(belowThePanels) + ", as the \"status_bar\" setting asks"};
    case StatusBarChoice::tray:
        return {StatusBarChoice::tray, {}};
    case StatusBarChoice::automatic:
        break;
    }
    return {StatusBarChoice::automatic,
            trayPresent ? std::string() : std::string("no tray host on the session bus; ") + belowThePanels};
}

bool barWindowPlaceable(const QString& swaySocket, const QString& windowManagerName) {
    return swaySocket.isEmpty() && windowManagerName.trimmed() != QStringLiteral("wlroots wm");
}

bool barWindowPlaceableHere() { return barWindowPlaceable(qEnvironmentVariable("SWAYSOCK"), windowManagerName()); }

} // namespace vantor::statusbar
