#pragma once

#include <functional>
#include <optional>

#include <QPoint>

#include "core/services/Screen.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

// The screens as Qt sees them, for the screen provider. Main thread only.
namespace vantor::qtscreens {

// Where the status item or the open popover stands on the desktop (a point inside it, in
// device-independent pixels); none while neither is known.
using Anchor = std::function<std::optional<QPoint>()>;

// The main screen: the one that holds the anchor, so that a popover opened from a panel on a
// second monitor is bounded by that monitor; the primary screen while there is no anchor or
// it lies on no screen. Its available geometry; none without any screen.
std::optional<Screen> keyScreen(const Anchor& anchor);

// A signal whenever the primary screen, the set of screens or a screen's available geometry
// changes; nothing without a GUI application. Subscribe and dispose on the main thread.
rx::Observable<rx::Unit> screenChanges();

} // namespace vantor::qtscreens
