#pragma once

#include <QWidget>

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace vantor::controls {

// True each time the pointer enters the widget, false each time it leaves, in that order;
// nothing at subscription. Ends when the widget is destroyed.
rx::Observable<bool> hoverEvents(QWidget& view);

// Which clicks a click stream reports.
struct ClickConfiguration {
    // 1: every click of the left button; 2: the second click of each double click.
    int numberOfClicksRequired = 1;
};

// One value per recognised left click on the widget (a press and its release inside the
// widget). Each subscription watches the widget on its own; disposing it stops watching,
// and does nothing once the widget is gone. The stream never ends by itself.
rx::Observable<rx::Unit> clickGestureEvents(QWidget& view, ClickConfiguration configuration = {});

} // namespace vantor::controls
