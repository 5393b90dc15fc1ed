#include "platform/shortcuts/X11ShortcutGrabbing.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace vantor {

namespace {

constexpr std::uint16_t numLockMask = XCB_MOD_MASK_2;
constexpr std::uint16_t capsLockMask = XCB_MOD_MASK_LOCK;
constexpr std::array<std::uint16_t, 4> lockVariants{0, numLockMask, capsLockMask, numLockMask | capsLockMask};

// X keysyms of the keys whose Qt code is not their Latin-1 character.
std::optional<xcb_keysym_t> keysymFor(Qt::Key key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        return 0xffbe + static_cast<xcb_keysym_t>(key - Qt::Key_F1);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<xcb_keysym_t>('a' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis) {
        return static_cast<xcb_keysym_t>(key);
    }
    static const std::map<Qt::Key, xcb_keysym_t> special{
        {Qt::Key_Escape, 0xff1b},   {Qt::Key_Tab, 0xff09},    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Return, 0xff0d},
        {Qt::Key_Enter, 0xff8d},    {Qt::Key_Insert, 0xff63}, {Qt::Key_Delete, 0xffff},    {Qt::Key_Pause, 0xff13},
        {Qt::Key_Print, 0xff61},    {Qt::Key_Home, 0xff50},   {Qt::Key_End, 0xff57},       {Qt::Key_Left, 0xff51},
        {Qt::Key_Up, 0xff52},       {Qt::Key_Right, 0xff53},  {Qt::Key_Down, 0xff54},      {Qt::Key_PageUp, 0xff55},
        {Qt::Key_PageDown, 0xff56},
    };
    const auto found = special.find(key);
    return found == special.end() ? std::nullopt : std::optional(found->second);
}

std::uint16_t modifierMask(Qt::KeyboardModifiers modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier) mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier) mask |= XCB_MOD_MASK_4;
    return mask;
}

std::vector<xcb_keycode_t> keycodesFor(xcb_connection_t* connection, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(connection, cookie, nullptr), &std::free);
    std::vector<xcb_keycode_t> codes;
    if (!reply) {
        return codes;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        for (int column = 0; column < perCode && column < 2; ++column) {
            if (syms[code * perCode + column] == keysym) {
                codes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + code));
                break;
            }
        }
    }
    return codes;
}

xcb_window_t rootWindow(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

struct Binding {
    xcb_keycode_t keycode;
    std::uint16_t modifiers;
    std::function<void()> onRelease;
    bool pressed = false;
    // The time of a release of the key that came while it was up, until the events read with
    // it are through: a repeat's press at the same time shows it was a repeat read late.
    std::optional<xcb_timestamp_t> pendingRelease;
};

} // namespace

namespace {

// Whether the key is down now, as the server keeps the keyboard's state.
bool isKeyDown(xcb_connection_t* connection, xcb_keycode_t keycode) {
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    return keymap && (keymap->keys[keycode / 8] & (1U << (keycode % 8))) != 0;
}

} // namespace

// Reads key releases of our grabs from Qt's own event stream.
class X11ShortcutGrabbing::Filter final : public QAbstractNativeEventFilter {
public:
    explicit Filter(xcb_connection_t* connection) : connection_(connection) {}

    std::map<int, Binding> bindings;
    int nextId = 0;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto type = event->response_type & ~0x80;
        if (type != XCB_KEY_RELEASE && type != XCB_KEY_PRESS) {
            return false;
        }
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        // The modifiers may be let go before the key itself: a press with our modifiers
        // arms the binding, the release of its key fires it.
        const std::uint16_t state = key->state & ~(numLockMask | capsLockMask);
        for (auto& [id, binding] : bindings) {
            if (binding.keycode != key->detail) {
                continue;
            }
            if (type == XCB_KEY_PRESS && binding.pendingRelease == key->time) {
                binding.pendingRelease.reset(); // the release was a repeat's
                return true;
            }
            if (type == XCB_KEY_PRESS && (binding.pressed || binding.modifiers == (state & 0xff))) {
                binding.pressed = true;
                return true;
            }
            // A held key repeats as pairs of a release and a press at one time, the key staying
            // down in the server: a release while it is down is a repeat. One while it is up is
            // the last release, or a repeat read after the key was let go (a busy machine):
            // it counts once the events read with it are through and no press of the same
            // time came among them.
            if (type == XCB_KEY_RELEASE && binding.pressed) {
                if (!isKeyDown(connection_, key->detail)) {
                    binding.pendingRelease = key->time;
                    QTimer::singleShot(0, &context_, [this, id = id] { releaseIfStillPending(id); });
                }
                return true;
            }
        }
        return false;
    }

private:
    void releaseIfStillPending(int id) {
        const auto found = bindings.find(id);
        if (found == bindings.end() || !found->second.pendingRelease) {
            return;
        }
        found->second.pendingRelease.reset();
        found->second.pressed = false;
        const auto action = found->second.onRelease; // the action may change the bindings
        action();
    }

    xcb_connection_t* connection_;
    QObject context_; // the pending releases' timers end with the filter
};

namespace {

class X11Grab final : public ShortcutGrab {
public:
    X11Grab(xcb_connection_t* connection, std::map<int, Binding>& bindings, int id) :
          connection_(connection), bindings_(bindings), id_(id) {}
    ~X11Grab() override {
        const auto found = bindings_.find(id_);
        if (found == bindings_.end()) {
            return;
        }
        for (const auto locks : lockVariants) {
            xcb_ungrab_key(connection_, found->second.keycode, rootWindow(connection_),
                           static_cast<std::uint16_t>(found->second.modifiers | locks));
        }
        xcb_flush(connection_);
        bindings_.erase(found);
    }

private:
    xcb_connection_t* connection_;
    std::map<int, Binding>& bindings_;
    int id_;
};

} // namespace

X11ShortcutGrabbing::X11ShortcutGrabbing(xcb_connection_t* connection) :
      connection_(connection), filter_(std::make_unique<Filter>(connection)) {
    if (auto* application = QCoreApplication::instance()) {
        application->installNativeEventFilter(filter_.get());
    }
}

X11ShortcutGrabbing::~X11ShortcutGrabbing() {
    if (auto* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(filter_.get());
    }
}

ShortcutGrabResult X11ShortcutGrabbing::grab(QKeyCombination combination, std::function<void()> onRelease) {
    const auto keysym = keysymFor(combination.key());
    const auto codes = keysym ? keycodesFor(connection_, *keysym) : std::vector<xcb_keycode_t>{};
    if (codes.empty()) {
        return ShortcutGrabError{"this keyboard has no such key"};
    }
    const xcb_keycode_t keycode = codes.front();
    const std::uint16_t modifiers = modifierMask(combination.keyboardModifiers());
    const xcb_window_t root = rootWindow(connection_);

    std::vector<xcb_void_cookie_t> cookies;
    for (const auto locks : lockVariants) {
        cookies.push_back(xcb_grab_key_checked(connection_, 1, root, static_cast<std::uint16_t>(modifiers | locks),
                                               keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (const auto cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        for (const auto locks : lockVariants) {
            xcb_ungrab_key(connection_, keycode, root, static_cast<std::uint16_t>(modifiers | locks));
        }
        xcb_flush(connection_);
        return ShortcutGrabError{"another program holds this key combination"};
    }
    const int id = filter_->nextId++;
    filter_->bindings.emplace(id, Binding{keycode, modifiers, std::move(onRelease), false, std::nullopt});
    return std::make_unique<X11Grab>(connection_, filter_->bindings, id);
}

namespace {

class UnavailableShortcutGrabbing final : public ShortcutGrabbing {
public:
    ShortcutGrabResult grab(QKeyCombination, std::function<void()>) override {
        return ShortcutGrabError{"this window system offers no global shortcuts (X11 only)"};
    }
};

} // namespace

std::unique_ptr<ShortcutGrabbing> makeShortcutGrabbing() {
    auto* application = qGuiApp;
    if (application != nullptr) {
        if (auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>()) {
            return std::make_unique<X11ShortcutGrabbing>(x11->connection());
        }
    }
    return std::make_unique<UnavailableShortcutGrabbing>();
}

} // namespace vantor
