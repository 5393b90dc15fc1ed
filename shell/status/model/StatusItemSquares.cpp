#include "shell/status/model/StatusItemSquares.h"

#include <algorithm>
#include <cmath>

#include "core/icons/EdgedPicture.h"
#include "core/icons/StatusItemIconTexts.h"
#include "shell/status/model/StatusItemViewModel.h"

namespace vantor {

DateSquareFrame dateSquareFrame(bool showIcon, StatusItemIconStyle style, bool background) {
    if (background) return DateSquareFrame::knockedOut;
    if (!showIcon) return DateSquareFrame::plain;
    if (style == StatusItemIconStyle::dayOfWeek) return DateSquareFrame::weekday;
    return DateSquareFrame::sheet;
}

QList<QImage> dateSquares(DateSquareFrame frame, bool birthday, const DateProviding& dateProvider) {
    const std::string day = iconDayText(dateProvider);
    const std::string weekday = iconWeekdayText(dateProvider);
    QList<QImage> squares;
    for (const int side : traySquareSides) {
        squares.append(drawDateSquare(side, frame, day, weekday, birthday));
    }
    return squares;
}

QImage trayIconPicture(const std::vector<TemplateImage>& images, bool background, double scale) {
    if (images.empty()) {
        return {};
    }
    const QImage mask = composeStatusItemImage(IconsAndText{images, std::string()}, background, 0).render(scale);
    // One logical pixel of edge.
    return edgedPicture(mask, std::max(1, static_cast<int>(std::lround(scale))));
}

} // namespace vantor
