#include "platform/desktop/Compositing.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace vantor::compositing {

namespace {

template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return std::unique_ptr<Reply, decltype(&std::free)>(reply, &std::free);
}

} // namespace

int screenOfDisplay(const char* display) {
    if (display == nullptr || *display == '\0') {
        return 0;
    }
    char* host = nullptr; // xcb writes every part; the host is ours to free
    int number = 0;
    int screen = 0;
    const int parsed = xcb_parse_display(display, &host, &number, &screen);
    std::free(host);
    return parsed != 0 ? screen : 0;
}

bool hasCompositingManager(xcb_connection_t* connection, int screen) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0 || screen < 0) {
        return false;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(screen);
    // Only an existing atom: a name nobody ever owned needs no new atom on the server.
    const auto atom = owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    const auto owner =
        owned(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool isCompositing() {
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        return false;
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return true;
    }
    const auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) {
        return false;
    }
    return hasCompositingManager(x11->connection(), screenOfDisplay(qgetenv("DISPLAY").constData()));
}

} // namespace vantor::compositing
