#pragma once

#include "platform/rx/Observable.h"

namespace vantor {

// The launch-at-login switch: whether the desktop starts this program when the user logs
// in. Used on the main thread.
class LaunchAtLoginProviding {
public:
    virtual ~LaunchAtLoginProviding() = default;

    // Whether the program is started at login.
    virtual bool isEnabled() const = 0;
    // Switches starting at login on or off; a failure leaves the state as it was. Every
    // assignment tells the observers the state read back after it.
    virtual void setEnabled(bool enabled) = 0;
    // Reads the state again and tells the observers, for changes made outside the program.
    virtual void refresh() = 0;
    // The state at subscription, then the state read back after each assignment and refresh.
    virtual rx::Observable<bool> isEnabledObservable() const = 0;
};

} // namespace vantor
