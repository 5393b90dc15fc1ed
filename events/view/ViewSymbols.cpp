#include "events/view/ViewSymbols.h"

#include <map>
#include <tuple>
#include <utility>

#include "controls/Palette.h"
#include "controls/SymbolImages.h"
#include "controls/Tint.h"

namespace vantor::eventviews {

const QImage& tintedSymbol(const QImage& image, const QColor& color) {
    static std::map<std::pair<qint64, QRgb>, QImage> tints;
    const auto key = std::pair{image.cacheKey(), color.rgba()};
    auto found = tints.find(key);
    if (found == tints.end()) {
        found = tints.emplace(key, controls::tinted(image, color)).first;
    }
    return found->second;
}

// Images, not pixmaps, are kept: they may outlive the application object.
QPixmap symbol(const QImage& image, const QColor& color, int side) {
    static std::map<std::tuple<qint64, QRgb, int>, QImage> symbols;
    const auto key = std::tuple{image.cacheKey(), color.rgba(), side};
    auto found = symbols.find(key);
    if (found == symbols.end()) {
        QImage scaled =
            tintedSymbol(image, color).scaled(side * 2, side * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(2.0);
        found = symbols.emplace(key, std::move(scaled)).first;
    }
    return QPixmap::fromImage(found->second);
}

const QImage& linkButtonImage(bool isMeeting, bool inProgress) {
    const QImage& image = !isMeeting   ? controls::SymbolImages::link()
                          : inProgress ? controls::SymbolImages::videoFill()
                                       : controls::SymbolImages::video();
    return tintedSymbol(image, controls::systemColor(inProgress ? controls::SystemColor::accent
                                                                : controls::SystemColor::secondaryLabel));
}

} // namespace vantor::eventviews
