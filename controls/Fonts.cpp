#include "controls/Fonts.h"

#include <cmath>

#include <QApplication>
#include <QScreen>

namespace vantor::controls {

QFont fontOfSize(QFont font, double pixels) {
    const double whole = std::round(pixels);
    if (std::abs(pixels - whole) < 1e-9 && whole >= 1) {
        font.setPixelSize(static_cast<int>(whole));
        return font;
    }
    // Qt holds no fractional pixel size, only a fractional point size, which it turns into
    // pixels with the screen's logical dots per inch: the points that make these pixels there.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(pixels * 72.0 / dpi);
    return font;
}

QFont systemFont(double pixels) { return fontOfSize(QApplication::font(), pixels); }

} // namespace vantor::controls
