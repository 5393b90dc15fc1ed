#include "events/view/contextmenu/ContextMenuIcon.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

#include "controls/Palette.h"
#include "controls/SymbolImages.h"
#include "controls/Tint.h"

namespace vantor {
namespace {

using controls::SymbolImages;
using controls::SystemColor;

const QImage& symbolImage(ContextMenuSymbol symbol) {
    switch (symbol) {
    case ContextMenuSymbol::checkmarkCircle:
        return SymbolImages::checkmarkCircle();
    case ContextMenuSymbol::questionmarkCircle:
        return SymbolImages::questionmarkCircle();
    case ContextMenuSymbol::xCircle:
        return SymbolImages::xCircle();
    case ContextMenuSymbol::squareAndArrowUp:
        return SymbolImages::squareAndArrowUp();
    case ContextMenuSymbol::forward:
        return SymbolImages::forward();
    case ContextMenuSymbol::circleInsetFilled:
        return SymbolImages::circleInsetFilled();
    case ContextMenuSymbol::reminderSquareAndArrowUp:
        return SymbolImages::reminderSquareAndArrowUp();
    }
    return SymbolImages::squareAndArrowUp();
}

QColor colorOf(const ContextMenuImage::Tint& tint) {
    if (const auto* system = std::get_if<ContextMenuSystemTint>(&tint)) {
        switch (*system) {
        case ContextMenuSystemTint::green:
            return controls::systemColor(SystemColor::green);
        case ContextMenuSystemTint::orange:
            return controls::systemColor(SystemColor::orange);
        case ContextMenuSystemTint::red:
            return controls::systemColor(SystemColor::red);
        }
    }
    const Color& color = std::get<Color>(tint);
    return QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                            static_cast<float>(color.blue()), static_cast<float>(color.alpha()));
}

} // namespace

QIcon contextMenuIcon(const ContextMenuImage& image) {
    // A template symbol without a tint takes the colour of the menu's text.
    const QColor color = image.tint ? colorOf(*image.tint) : controls::systemColor(SystemColor::label);
    return QIcon(QPixmap::fromImage(controls::tinted(symbolImage(image.symbol), color)));
}

} // namespace vantor
