#include "events/contextmenu/ContextMenuIcon.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace vantor {
namespace {

// The desktop icon that stands for each symbol, Adwaita's name where the theme lacks it.
const char* iconName(ContextMenuSymbol symbol) {
    switch (symbol) {
    case ContextMenuSymbol::checkmarkCircle: return "emblem-ok-symbolic";
    case ContextMenuSymbol::questionmarkCircle: return "dialog-question-symbolic";
    case ContextMenuSymbol::xCircle: return "window-close-symbolic";
    case ContextMenuSymbol::squareAndArrowUp:
    case ContextMenuSymbol::reminderSquareAndArrowUp: return "document-open-symbolic";
    case ContextMenuSymbol::forward: return "media-seek-forward-symbolic";
    case ContextMenuSymbol::circleInsetFilled: return "media-record-symbolic";
    }
    return "image-missing";
}

QColor colorOf(const ContextMenuImage::Tint& tint) {
    if (const auto* system = std::get_if<ContextMenuSystemTint>(&tint)) {
        switch (*system) {
        case ContextMenuSystemTint::green: return QColor(0x34, 0xc7, 0x59);
        case ContextMenuSystemTint::orange: return QColor(0xff, 0x95, 0x00);
        case ContextMenuSystemTint::red: return QColor(0xff, 0x3b, 0x30);
        }
    }
    const Color& color = std::get<Color>(tint);
    return QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                            static_cast<float>(color.blue()), static_cast<float>(color.alpha()));
}

// A copy of the image in one colour, with the image's coverage as its alpha.
QImage filled(const QImage& image, const QColor& color) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}

constexpr int side = 64;

} // namespace

QIcon contextMenuIcon(const ContextMenuImage& image) {
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(iconName(image.symbol)));
    if (!image.tint || themed.isNull()) {
        return themed;
    }
    return QIcon(QPixmap::fromImage(filled(themed.pixmap(side, side).toImage(), colorOf(*image.tint))));
}

} // namespace vantor
