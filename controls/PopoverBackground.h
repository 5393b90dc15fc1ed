#pragma once

#include <functional>

#include <QColor>
#include <QPalette>

#include "core/settings/PopoverMaterial.h"

namespace vantor::controls {

// What a popover window paints under its content for a material: the content colour of the
// palette at the most opaque level, the window colour at the others, covering less and less
// of what lies behind the window from level 0 to level 5. Where the desktop cannot show
// alpha (no compositing manager) the same tone is painted opaque.
QColor popoverBackground(PopoverMaterial material, const QPalette& palette, bool seeThrough);

// How much of what lies behind a see-through popover each material covers, 0-255.
int popoverBackgroundAlpha(PopoverMaterial material);

// Whether popover windows can be see-through: true while a compositing manager shows the
// alpha of windows. Asked once for each popover, before its window is made. The default says
// no, so that nothing shows as black; the application puts in the desktop's check at start
// and tests their own.
using SeeThroughCheck = std::function<bool()>;

// Replaces the check (none restores the default) and gives back the one it replaced.
SeeThroughCheck setSeeThroughCheck(SeeThroughCheck check);

bool canBeSeeThrough();

} // namespace vantor::controls
