#include "shell/app/OnePopoverPerClick.h"

namespace vantor::shell {

bool OnePopoverPerClick::tryAccept() {
    if (isOpen()) {
        return false;
    }
    accepting_ = true;
    return true;
}

void OnePopoverPerClick::opened(QWidget* popover) {
    accepting_ = false;
    popover_ = popover;
}

void OnePopoverPerClick::cancel() {
    accepting_ = false;
    popover_ = nullptr;
}

bool OnePopoverPerClick::isOpen() const { return accepting_ || !popover_.isNull(); }

} // namespace vantor::shell
