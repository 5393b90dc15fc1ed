#include "shell/app/PopoverWindowHints.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include "controls/Popover.h"
#include "platform/desktop/TaskbarHints.h"

namespace vantor::shell {

PopoverWindowHints::PopoverWindowHints() { qApp->installEventFilter(this); }

PopoverWindowHints::~PopoverWindowHints() { qApp->removeEventFilter(this); }

bool PopoverWindowHints::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes after the native window is made and before it maps.
    if (event->type() != QEvent::Show || event->spontaneous()) {
        return false;
    }
    auto* popover = qobject_cast<controls::Popover*>(watched);
    if (popover != nullptr && popover->isWindow() && popover->windowHandle() != nullptr) {
        desktop::leaveOutOfTaskbarAndPager(*popover->windowHandle());
    }
    return false;
}

} // namespace vantor::shell
