#include "controls/SymbolImages.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>

#include "controls/Tint.h"
#include "platform/log/Log.h"

// The drawn symbols live in a static library: their resources are registered by hand.
static void registerDrawnSymbols() { Q_INIT_RESOURCE(symbols); }

namespace vantor::controls {

namespace {

// Where an icon comes from when the desktop's theme has none of that name: the Adwaita
// theme, asked as the fallback theme and, for desktops whose theme cannot be read at all,
// through its folders directly.
void useAdwaitaAsFallback() {
    static const bool once = [] {
        if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor")) {
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        }
        QStringList paths = QIcon::fallbackSearchPaths();
        for (const QString& icons :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons/Adwaita"),
                                       QStandardPaths::LocateDirectory)) {
            for (const QString& scale : {QStringLiteral("symbolic"), QStringLiteral("scalable")}) {
                const QDir folder(icons + QLatin1Char('/') + scale);
                for (const QString& category : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                    paths.append(folder.filePath(category));
                }
            }
        }
        QIcon::setFallbackSearchPaths(paths);
        return true;
    }();
    (void)once;
}

} // namespace

QImage SymbolImages::renderDrawn(const QString& symbolName) {
    static const bool registered = [] {
        registerDrawnSymbols();
        return true;
    }();
    (void)registered;
    const QString file = QStringLiteral(":/vantor/symbols/") + symbolName + QStringLiteral(".svg");
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!QFileInfo::exists(file)) {
        log::warning("Symbol image: no drawn symbol " + symbolName.toStdString());
    } else {
        QPainter painter(&image);
        QIcon(file).paint(&painter, image.rect());
    }
    return templateOf(image);
}

QImage SymbolImages::render(const QString& iconName) {
    useAdwaitaAsFallback();
    QIcon icon = QIcon::fromTheme(iconName);
    if (icon.isNull()) {
        // Qt asks the fallback theme only in some cases (not when the desktop's theme is
        // hicolor itself, for one): read Adwaita's file directly then.
        for (const QString& folder : QIcon::fallbackSearchPaths()) {
            const QString file = folder + QLatin1Char('/') + iconName + QStringLiteral(".svg");
            if (QFileInfo::exists(file)) {
                icon = QIcon(file);
                break;
            }
        }
    }
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (icon.isNull()) {
        log::warning("Symbol image: no icon named " + iconName.toStdString() + " in the icon theme or in Adwaita");
    } else {
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
    }
    return templateOf(image);
}

#define VANTOR_SYMBOL(function, iconName)                                                                              \
    const QImage& SymbolImages::function() {                                                                           \
        static const QImage image = render(QStringLiteral(iconName));                                                  \
        return image;                                                                                                  \
    }

VANTOR_SYMBOL(chevronBackward, "go-previous-symbolic")
VANTOR_SYMBOL(chevronForward, "go-next-symbolic")
VANTOR_SYMBOL(listBullet, "view-list-bullet-symbolic")
VANTOR_SYMBOL(calendar, "x-office-calendar-symbolic")
VANTOR_SYMBOL(ellipsisCircle, "view-more-horizontal-symbolic")
VANTOR_SYMBOL(alarm, "alarm-symbolic")
VANTOR_SYMBOL(moonZzz, "weather-clear-night-symbolic")
VANTOR_SYMBOL(gear, "emblem-system-symbolic")
VANTOR_SYMBOL(book, "accessories-dictionary-symbolic")
VANTOR_SYMBOL(bellFill, "preferences-system-notifications-symbolic")
VANTOR_SYMBOL(squareAndArrowUp, "document-send-symbolic")
VANTOR_SYMBOL(forward, "media-skip-forward-symbolic")
VANTOR_SYMBOL(circleInsetFilled, "radio-checked-symbolic")
VANTOR_SYMBOL(chevronDown, "pan-down-symbolic")

// The symbols that no icon theme has in a form that reads as what they stand for are drawn
// for this program; the file is named after the symbol.
#define VANTOR_DRAWN_SYMBOL(function, symbolName)                                                                      \
    const QImage& SymbolImages::function() {                                                                           \
        static const QImage image = renderDrawn(QStringLiteral(symbolName));                                           \
        return image;                                                                                                  \
    }

VANTOR_DRAWN_SYMBOL(pinFill, "pin.fill")
VANTOR_DRAWN_SYMBOL(pin, "pin")
VANTOR_DRAWN_SYMBOL(calendarBadgePlus, "calendar.badge.plus")
VANTOR_DRAWN_SYMBOL(infoCircle, "info.circle")
VANTOR_DRAWN_SYMBOL(ruler, "ruler")
VANTOR_DRAWN_SYMBOL(gift, "gift")
VANTOR_DRAWN_SYMBOL(checkmarkCircle, "checkmark.circle")
VANTOR_DRAWN_SYMBOL(questionmarkCircle, "questionmark.circle")
VANTOR_DRAWN_SYMBOL(xCircle, "x.circle")
VANTOR_DRAWN_SYMBOL(pendingQuestionmarkCircle, "questionmark.circle")
VANTOR_DRAWN_SYMBOL(plusMagnifyingGlass, "plus.magnifyingglass")
VANTOR_DRAWN_SYMBOL(minusMagnifyingGlass, "minus.magnifyingglass")
VANTOR_DRAWN_SYMBOL(link, "link")
VANTOR_DRAWN_SYMBOL(video, "video")
VANTOR_DRAWN_SYMBOL(videoFill, "video.fill")
VANTOR_DRAWN_SYMBOL(circle, "circle")

#undef VANTOR_DRAWN_SYMBOL
#undef VANTOR_SYMBOL

const QImage& SymbolImages::reminderSquareAndArrowUp() { return squareAndArrowUp(); }

} // namespace vantor::controls
