#pragma once

#include <memory>

#include "core/shortcuts/ShortcutGrabbing.h"

typedef struct xcb_connection_t xcb_connection_t;

namespace vantor {

// Global shortcuts on X11: the key is grabbed on the root window with XGrabKey semantics
// (also with Num Lock and Caps Lock on), and its release is read from the events Qt
// receives. The connection must be Qt's own, so that the events arrive in its loop.
class X11ShortcutGrabbing final : public ShortcutGrabbing {
public:
    explicit X11ShortcutGrabbing(xcb_connection_t* connection);
    ~X11ShortcutGrabbing() override;

    ShortcutGrabResult grab(QKeyCombination combination, std::function<void()> onRelease) override;

private:
    class Filter;
    xcb_connection_t* connection_;
    std::unique_ptr<Filter> filter_;
};

// The grabbing for the running Qt application: X11 on the xcb platform, else one that
// reports that this window system has no global shortcuts.
std::unique_ptr<ShortcutGrabbing> makeShortcutGrabbing();

} // namespace vantor
