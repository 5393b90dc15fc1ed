#pragma once

#include <QImage>
#include <QString>

namespace vantor::controls {

// The one place where the views' symbol images are made: each entry is one shared template
// image (alpha only, see Tint.h), rendered on its first read and kept for the life of the
// process; two reads of an entry give the same object. Every symbol is drawn for this program
// and compiled in, whatever icon theme the desktop has. Entries are made independently; a
// first read from several threads at once makes the image once.
class SymbolImages {
public:
    // The side, in pixels, that every entry is rendered at; views scale it down.
    static constexpr int pixelSize = 64;

    static const QImage& chevronBackward();
    static const QImage& circle();
    static const QImage& chevronForward();
    static const QImage& listBullet();
    static const QImage& calendar();
    static const QImage& ellipsisCircle();
    static const QImage& pinFill();
    static const QImage& pin();
    static const QImage& alarm();
    static const QImage& moonZzz();
    static const QImage& gear();
    static const QImage& calendarBadgePlus();
    static const QImage& book();
    static const QImage& infoCircle();
    static const QImage& ruler();
    static const QImage& plusMagnifyingGlass();
    static const QImage& minusMagnifyingGlass();
    static const QImage& gift();
    static const QImage& bellFill();
    static const QImage& link();
    static const QImage& video();
    static const QImage& videoFill();
    static const QImage& squareAndArrowUp();
    static const QImage& forward();
    static const QImage& reminderSquareAndArrowUp(); // the same object as squareAndArrowUp()
    static const QImage& circleInsetFilled();
    static const QImage& checkmarkCircle();
    static const QImage& questionmarkCircle();
    static const QImage& xCircle();
    static const QImage& pendingQuestionmarkCircle(); // a second, separate "questionmark.circle"
    static const QImage& chevronDown();

    // Renders the symbol drawn for this program as a template image.
    static QImage renderDrawn(const QString& symbolName);
};

} // namespace vantor::controls
