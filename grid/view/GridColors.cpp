#include "grid/view/GridColors.h"

#include "controls/Palette.h"

namespace vantor::grid::view {

QColor borderColor(CellBorderColor border) {
    using controls::SystemColor;
    switch (border) {
    case CellBorderColor::accent:
        return controls::systemColor(SystemColor::accent);
    case CellBorderColor::secondaryLabel:
        return controls::systemColor(SystemColor::secondaryLabel);
    case CellBorderColor::tertiaryLabel:
        return controls::systemColor(SystemColor::tertiaryLabel);
    case CellBorderColor::clear:
        break;
    }
    return Qt::transparent;
}

QColor bandColor() {
    QColor gray(Qt::gray);
    gray.setAlphaF(0.2f);
    return gray;
}

QColor toQColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                            static_cast<float>(color.blue()), static_cast<float>(color.alpha()));
}

} // namespace vantor::grid::view
