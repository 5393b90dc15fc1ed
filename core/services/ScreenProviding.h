#pragma once

#include "core/services/Screen.h"
#include "platform/rx/Observable.h"

namespace vantor {

// The main screen as a stream: the current screen at subscription, then the screen after
// each change, the latest replayed to every new subscriber.
class ScreenProviding {
public:
    virtual ~ScreenProviding() = default;
    virtual rx::Observable<Screen> screenObservable() const = 0;
};

} // namespace vantor
