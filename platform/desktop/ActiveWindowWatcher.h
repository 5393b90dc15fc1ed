#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QAbstractNativeEventFilter>

typedef struct xcb_connection_t xcb_connection_t;

namespace vantor::desktop {

// Reports each change of the desktop's active window, as the window manager writes it on
// the X root window (_NET_ACTIVE_WINDOW): the X11 id of the window, 0 for none (as mutter
// writes when a Wayland window takes the focus). Nothing off X11. Main thread.
class ActiveWindowWatcher final : public QAbstractNativeEventFilter {
public:
    using WindowId = std::uint32_t;

    explicit ActiveWindowWatcher(std::function<void(WindowId)> changed);
    ~ActiveWindowWatcher() override;
    ActiveWindowWatcher(const ActiveWindowWatcher&) = delete;
    ActiveWindowWatcher& operator=(const ActiveWindowWatcher&) = delete;

    // The active window now; none off X11 or when no window manager says.
    std::optional<WindowId> current() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(WindowId)> changed_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t activeAtom_ = 0;
};

} // namespace vantor::desktop
