#include "platform/desktop/ActiveWindowWatcher.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace vantor::desktop {

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

ActiveWindowWatcher::ActiveWindowWatcher(std::function<void(WindowId)> changed) : changed_(std::move(changed)) {
    const auto* x11 = qApp != nullptr ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    connection_ = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (screen == nullptr) {
        connection_ = nullptr;
        return;
    }
    root_ = screen->root;
    const char* name = "_NET_ACTIVE_WINDOW";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr),
        &std::free);
    activeAtom_ = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    // The root's property changes, beside the events Qt already takes from it on this
    // connection (one mask per connection and window: Qt's own is kept).
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr),
        &std::free);
    const std::uint32_t mask = (attributes ? attributes->your_event_mask : 0U) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ActiveWindowWatcher::~ActiveWindowWatcher() {
    if (connection_ != nullptr && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

std::optional<ActiveWindowWatcher::WindowId> ActiveWindowWatcher::current() const {
    if (connection_ == nullptr || activeAtom_ == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, root_, activeAtom_, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    WindowId window = 0;
    std::memcpy(&window, xcb_get_property_value(reply.get()), sizeof(window));
    return window;
}

bool ActiveWindowWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t" || activeAtom_ == XCB_ATOM_NONE) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window == root_ && notify->atom == activeAtom_) {
        changed_(current().value_or(0));
    }
    return false;
}

} // namespace vantor::desktop
