#include "grid/view/GridColors.h"

namespace vantor::grid::view {
namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

QColor labelColor(const QPalette& palette) { return palette.color(QPalette::WindowText); }
QColor secondaryLabelColor(const QPalette& palette) { return withAlpha(labelColor(palette), 0.5); }
QColor tertiaryLabelColor(const QPalette& palette) { return withAlpha(labelColor(palette), 0.26); }
QColor accentColor(const QPalette& palette) { return palette.color(QPalette::Highlight); }

QColor borderColor(CellBorderColor border, const QPalette& palette) {
    switch (border) {
    case CellBorderColor::accent: return accentColor(palette);
    case CellBorderColor::secondaryLabel: return secondaryLabelColor(palette);
    case CellBorderColor::tertiaryLabel: return tertiaryLabelColor(palette);
    case CellBorderColor::clear: break;
    }
    return Qt::transparent;
}

QColor bandColor() { return withAlpha(QColor(Qt::gray), 0.2); }

QColor toQColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                            static_cast<float>(color.blue()), static_cast<float>(color.alpha()));
}

} // namespace vantor::grid::view
