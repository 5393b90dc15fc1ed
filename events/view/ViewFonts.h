#pragma once

#include <QApplication>
#include <QFont>

namespace vantor::eventviews {

// The application's font at a point size, as the rows and the details popover use it.
inline QFont systemFont(double points)
{
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    return font;
}

} // namespace vantor::eventviews
