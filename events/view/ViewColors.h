#pragma once

#include <QBrush>
#include <QColor>

#include "core/values/Color.h"

namespace vantor::eventviews {

QColor toQColor(const Color& color);

// The stripes of an invitation not yet answered: 2.5-point stripes of gray at 25 % and
// clear, turned by 45 degrees; made once and shared by every row.
const QBrush& pendingStripes();

} // namespace vantor::eventviews
