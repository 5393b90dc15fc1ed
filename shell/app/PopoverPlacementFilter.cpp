#include "shell/app/PopoverPlacementFilter.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cmath>

#include "controls/Popover.h"

namespace vantor::shell {

namespace {

// The window's frame in the X screen's pixels.
PlacementKeeper::Frame nativeFrame(const QWidget& window) {
    const qreal ratio = window.devicePixelRatioF();
    const auto pixels = [ratio](int value) { return static_cast<int>(std::lround(value * ratio)); };
    return {pixels(window.x()), pixels(window.y()), pixels(window.width()), pixels(window.height())};
}

} // namespace

PopoverPlacementFilter::PopoverPlacementFilter(std::unique_ptr<desktop::WindowPlacing> placing) :
      placing_(std::move(placing)), keeper_(*placing_) {
    qApp->installEventFilter(this);
}

PopoverPlacementFilter::~PopoverPlacementFilter() { qApp->removeEventFilter(this); }

bool PopoverPlacementFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show && type != QEvent::Hide) {
        return false;
    }
    const auto* popover = qobject_cast<const controls::Popover*>(watched);
    if (popover == nullptr || !popover->isWindow()) {
        return false;
    }
    const auto window = static_cast<PlacementKeeper::WindowId>(popover->internalWinId());
    if (type == QEvent::Hide) {
        keeper_.forget(window);
    } else if (event->spontaneous()) {
        keeper_.windowSystemPlaced(window, nativeFrame(*popover));
    } else {
        keeper_.programPlaced(window, nativeFrame(*popover));
    }
    return false;
}

} // namespace vantor::shell
