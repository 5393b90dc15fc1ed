#include "shell/status/model/StatusItemSquares.h"

#include "core/icons/StatusItemIconTexts.h"

namespace vantor {

DateSquareFrame dateSquareFrame(bool showIcon, StatusItemIconStyle style, bool background) {
    if (background) return DateSquareFrame::knockedOut;
    if (!showIcon) return DateSquareFrame::plain;
    if (style == StatusItemIconStyle::dayOfWeek) return DateSquareFrame::weekday;
    return DateSquareFrame::sheet;
}

QList<QImage> dateSquares(DateSquareFrame frame, bool birthday, const DateProviding& dateProvider, const QImage& gift) {
    const std::string day = iconDayText(dateProvider);
    const std::string weekday = iconWeekdayText(dateProvider);
    QList<QImage> squares;
    for (const int side : traySquareSides) {
        squares.append(drawDateSquare(side, frame, day, weekday, birthday ? gift : QImage()));
    }
    return squares;
}

} // namespace vantor
