#pragma once

#include "platform/rx/PublishSubject.h"
#include "platform/rx/Unit.h"
#include "platform/statusbar/StatusItem.h"

namespace vantor::shell {

// The target of one status item's clicks: a left click sends a value to `leftClick`, a
// right click to `rightClick`. Other buttons never reach it (the status bar reports only
// these two).
class StatusItemClickHandler {
public:
    rx::PublishSubject<rx::Unit> leftClick;
    rx::PublishSubject<rx::Unit> rightClick;

    // Makes the handler the item's target until the item goes.
    void listenTo(statusbar::StatusItem& item) const;
};

} // namespace vantor::shell
