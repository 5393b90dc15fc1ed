#include "shell/app/ActivationLeaving.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <utility>

#include "controls/Popover.h"

namespace vantor::shell {

ActivationLeaving::ActivationLeaving(std::function<bool(WindowId)> isOurs, std::function<void()> left) :
      isOurs_(std::move(isOurs)), left_(std::move(left)) {}

void ActivationLeaving::activeWindowChanged(WindowId window) {
    const bool ours = window != 0 && isOurs_(window);
    if (std::exchange(oursActive_, ours) && !ours) {
        left_();
    }
}

bool isOurWindow(ActivationLeaving::WindowId window) {
    for (QWindow* ourWindow : QGuiApplication::allWindows()) {
        if (ourWindow->handle() != nullptr && static_cast<ActivationLeaving::WindowId>(ourWindow->winId()) == window) {
            return true;
        }
    }
    return false;
}

void closeTransientPopovers() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* popover = qobject_cast<controls::Popover*>(window);
        if (popover != nullptr && popover->isVisible() && popover->behavior() == controls::PopoverBehavior::transient) {
            popover->close();
        }
    }
}

} // namespace vantor::shell
