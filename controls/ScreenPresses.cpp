#include "controls/ScreenPresses.h"

#include <cstdlib>

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace vantor::controls {

namespace {

template <class Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPointer<Reply> owned(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace

ScreenPresses::ScreenPresses(QObject* parent) : QObject(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0) {
        return;
    }
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(connection_, &xcb_input_id);
    if (input == nullptr || input->present == 0) {
        return;
    }
    inputOpcode_ = input->major_opcode;
    const auto version = owned(xcb_input_xi_query_version_reply(
        connection_, xcb_input_xi_query_version(connection_, 2, 0), nullptr));
    if (!version || version->major_version < 2) {
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(connection_, root, 1, &selection.head);
    xcb_flush(connection_);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ScreenPresses::readEvents);
}

ScreenPresses::~ScreenPresses()
{
    notifier_.reset();
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

void ScreenPresses::readEvents()
{
    bool anyPress = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const auto owner = owned(event);
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            anyPress = anyPress || (generic->extension == inputOpcode_ && generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS);
        }
    }
    if (!anyPress) {
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const auto pointer = owned(xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root), nullptr));
    if (pointer) {
        emit pressed(QPoint(pointer->root_x, pointer->root_y));
    }
}

} // namespace vantor::controls
