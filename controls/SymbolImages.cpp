#include "controls/SymbolImages.h"

#include <QFileInfo>
#include <QIcon>
#include <QPainter>

#include "controls/Tint.h"
#include "platform/log/Log.h"

// The drawn symbols live in a static library: their resources are registered by hand.
static void registerDrawnSymbols() { Q_INIT_RESOURCE(symbols); }

namespace vantor::controls {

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

// Every symbol is drawn for this program, the file named after the symbol: icon themes do
// not reliably have symbolic icons (KDE's Breeze answers a "-symbolic" name with the
// full-colour icon, which as a template is a filled silhouette), and one set looks alike.
#define VANTOR_DRAWN_SYMBOL(function, symbolName)                                                                      \
    const QImage& SymbolImages::function() {                                                                           \
        static const QImage image = renderDrawn(QStringLiteral(symbolName));                                           \
        return image;                                                                                                  \
    }

VANTOR_DRAWN_SYMBOL(chevronBackward, "chevron.backward")
VANTOR_DRAWN_SYMBOL(chevronForward, "chevron.forward")
VANTOR_DRAWN_SYMBOL(listBullet, "list.bullet")
VANTOR_DRAWN_SYMBOL(calendar, "calendar")
VANTOR_DRAWN_SYMBOL(ellipsisCircle, "ellipsis.circle")
VANTOR_DRAWN_SYMBOL(alarm, "alarm")
VANTOR_DRAWN_SYMBOL(moonZzz, "moon.zzz")
VANTOR_DRAWN_SYMBOL(gear, "gear")
VANTOR_DRAWN_SYMBOL(book, "book")
VANTOR_DRAWN_SYMBOL(bellFill, "bell.fill")
VANTOR_DRAWN_SYMBOL(squareAndArrowUp, "square.and.arrow.up")
VANTOR_DRAWN_SYMBOL(forward, "forward")
VANTOR_DRAWN_SYMBOL(circleInsetFilled, "circle.inset.filled")
VANTOR_DRAWN_SYMBOL(chevronDown, "chevron.down")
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

const QImage& SymbolImages::reminderSquareAndArrowUp() { return squareAndArrowUp(); }

} // namespace vantor::controls
