#include "events/contextmenu/ContextMenuIcon.h"

#include <QColor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStandardPaths>

namespace vantor {
namespace {

constexpr int side = 64;

// The desktop icon that stands for each symbol.
QString iconName(ContextMenuSymbol symbol) {
    switch (symbol) {
    case ContextMenuSymbol::checkmarkCircle: return QStringLiteral("emblem-ok-symbolic");
    case ContextMenuSymbol::questionmarkCircle: return QStringLiteral("dialog-question-symbolic");
    case ContextMenuSymbol::xCircle: return QStringLiteral("window-close-symbolic");
    case ContextMenuSymbol::squareAndArrowUp:
    case ContextMenuSymbol::reminderSquareAndArrowUp: return QStringLiteral("document-send-symbolic");
    case ContextMenuSymbol::forward: return QStringLiteral("media-skip-forward-symbolic");
    case ContextMenuSymbol::circleInsetFilled: return QStringLiteral("radio-checked-symbolic");
    }
    return QStringLiteral("image-missing");
}

// The desktop's theme first, then Adwaita's symbolic files.
QIcon themeIcon(const QString& name) {
    QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) {
        return icon;
    }
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                           QStringLiteral("icons/Adwaita/scalable"),
                                                           QStandardPaths::LocateDirectory)) {
        for (const QString& category : {QStringLiteral("actions"), QStringLiteral("status"), QStringLiteral("emblems"),
                                        QStringLiteral("ui"), QStringLiteral("legacy")}) {
            const QString file = folder + QLatin1Char('/') + category + QLatin1Char('/') + name + QStringLiteral(".svg");
            if (QFileInfo::exists(file)) {
                return QIcon(file);
            }
        }
    }
    return {};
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

// The icon's shape in one colour, with the icon's coverage as its alpha.
QImage filled(const QIcon& icon, const QColor& color) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect());
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace

QIcon contextMenuIcon(const ContextMenuImage& image) {
    const QIcon icon = themeIcon(iconName(image.symbol));
    if (icon.isNull()) {
        return icon;
    }
    // An untinted symbol takes the colour of the menu's text.
    const QColor color = image.tint ? colorOf(*image.tint) : QGuiApplication::palette().color(QPalette::WindowText);
    return QIcon(QPixmap::fromImage(filled(icon, color)));
}

} // namespace vantor
