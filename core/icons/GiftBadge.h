#pragma once

#include <QRectF>

class QPainter;

namespace vantor {

// A birthday's present in colour, box, ribbon and bow, filling `place` (a square), with a
// thin clear margin of paper around it so that it stands apart from what lies beneath. Read
// as a present from 5 pixels up, on any ground.
void drawGiftBadge(QPainter& painter, const QRectF& place);

} // namespace vantor
