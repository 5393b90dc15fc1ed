#include "controls/SymbolImages.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QPainter>
#include <QtDebug>

#include "controls/Tint.h"
#include "platform/log/Log.h"

namespace vantor::controls {

namespace {

// Where an icon comes from when the desktop's theme has none of that name: the Adwaita
// theme, asked as the fallback theme and, for desktops whose theme cannot be read at all,
// through its folders directly.
void useAdwaitaAsFallback()
{
    static const bool once = [] {
        if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor")) {
            QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        }
        QStringList paths = QIcon::fallbackSearchPaths();
        for (const QString& icons : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons/Adwaita"),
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

QImage SymbolImages::render(const QString& iconName)
{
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
    const QImage& SymbolImages::function()                                                                              \
    {                                                                                                                  \
        static const QImage image = render(QStringLiteral(iconName));                                                  \
        return image;                                                                                                  \
    }

VANTOR_SYMBOL(chevronBackward, "go-previous-symbolic")
VANTOR_SYMBOL(circle, "media-record-symbolic")
VANTOR_SYMBOL(chevronForward, "go-next-symbolic")
VANTOR_SYMBOL(listBullet, "view-list-bullet-symbolic")
VANTOR_SYMBOL(calendar, "x-office-calendar-symbolic")
VANTOR_SYMBOL(ellipsisCircle, "view-more-horizontal-symbolic")
VANTOR_SYMBOL(pinFill, "view-pin-symbolic")
VANTOR_SYMBOL(pin, "view-pin-symbolic")
VANTOR_SYMBOL(alarm, "alarm-symbolic")
VANTOR_SYMBOL(moonZzz, "weather-clear-night-symbolic")
VANTOR_SYMBOL(gear, "emblem-system-symbolic")
VANTOR_SYMBOL(calendarBadgePlus, "appointment-new-symbolic")
VANTOR_SYMBOL(book, "accessories-dictionary-symbolic")
VANTOR_SYMBOL(infoCircle, "dialog-information-symbolic")
VANTOR_SYMBOL(ruler, "view-fullscreen-symbolic")
VANTOR_SYMBOL(plusMagnifyingGlass, "zoom-in-symbolic")
VANTOR_SYMBOL(minusMagnifyingGlass, "zoom-out-symbolic")
VANTOR_SYMBOL(gift, "emblem-favorite-symbolic")
VANTOR_SYMBOL(bellFill, "preferences-system-notifications-symbolic")
VANTOR_SYMBOL(link, "insert-link-symbolic")
VANTOR_SYMBOL(video, "camera-video-symbolic")
VANTOR_SYMBOL(videoFill, "camera-web-symbolic")
VANTOR_SYMBOL(squareAndArrowUp, "document-send-symbolic")
VANTOR_SYMBOL(forward, "media-skip-forward-symbolic")
VANTOR_SYMBOL(circleInsetFilled, "radio-checked-symbolic")
VANTOR_SYMBOL(checkmarkCircle, "emblem-ok-symbolic")
VANTOR_SYMBOL(questionmarkCircle, "dialog-question-symbolic")
VANTOR_SYMBOL(xCircle, "window-close-symbolic")
VANTOR_SYMBOL(pendingQuestionmarkCircle, "dialog-question-symbolic")
VANTOR_SYMBOL(chevronDown, "pan-down-symbolic")

#undef VANTOR_SYMBOL

const QImage& SymbolImages::reminderSquareAndArrowUp()
{
    return squareAndArrowUp();
}

} // namespace vantor::controls
