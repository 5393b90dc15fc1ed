#include "controls/ScreenInput.h"

#include <cmath>
#include <cstdlib>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace vantor::controls {

namespace {

template <class Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
ReplyPointer<Reply> owned(Reply* reply) {
    return ReplyPointer<Reply>(reply, &std::free);
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace

QPoint logicalScreenPoint(QPoint devicePixels, const std::vector<ScreenScale>& screens) {
    for (const ScreenScale& screen : screens) {
        const QRect& logical = screen.geometry;
        const double ratio = screen.devicePixelRatio;
        const QRect device(logical.topLeft(), QSize(static_cast<int>(std::lround(logical.width() * ratio)),
                                                    static_cast<int>(std::lround(logical.height() * ratio))));
        if (device.contains(devicePixels)) {
            const QPoint offset = devicePixels - logical.topLeft();
            return logical.topLeft() + QPoint(static_cast<int>(std::floor(offset.x() / ratio)),
                                              static_cast<int>(std::floor(offset.y() / ratio)));
        }
    }
    return devicePixels;
}

QPoint logicalScreenPoint(QPoint devicePixels) {
    std::vector<ScreenScale> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back({screen->geometry(), screen->devicePixelRatio()});
    }
    return logicalScreenPoint(devicePixels, screens);
}

ScreenInput::ScreenInput(Kinds kinds, QObject* parent) : QObject(parent) {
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
    // Raw events reach a selection on the root window from version 2.1 on.
    const auto version =
        owned(xcb_input_xi_query_version_reply(connection_, xcb_input_xi_query_version(connection_, 2, 2), nullptr));
    if (!version || version->major_version < 2) {
        return;
    }
    std::uint32_t mask = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS;
    if (kinds == Kinds::pressesAndMoves) {
        mask |= XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, mask};
    xcb_input_xi_select_events(connection_, rootOf(connection_), 1, &selection.head);
    xcb_flush(connection_);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ScreenInput::readEvents);
}

ScreenInput::~ScreenInput() {
    notifier_.reset();
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

std::optional<QPoint> ScreenInput::pointer() const {
    const xcb_window_t root = rootOf(connection_);
    const auto reply = owned(xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    return logicalScreenPoint(QPoint(reply->root_x, reply->root_y));
}

void ScreenInput::readEvents() {
    // Everything that has arrived is read at once: one answer for a burst of moves.
    bool anyPress = false;
    bool anyMove = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const auto owner = owned(event);
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
            continue;
        }
        const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
        if (generic->extension != inputOpcode_) {
            continue;
        }
        anyPress = anyPress || generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS;
        anyMove = anyMove || generic->event_type == XCB_INPUT_RAW_MOTION;
    }
    if (!anyPress && !anyMove) {
        return;
    }
    const std::optional<QPoint> point = pointer();
    if (!point) {
        return;
    }
    const QPointer<ScreenInput> guard(this); // a receiver may delete this object
    if (anyPress) {
        emit pressed(*point);
    }
    if (anyMove && guard) {
        emit moved(*point);
    }
}

} // namespace vantor::controls
