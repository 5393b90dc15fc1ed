#include "core/icons/DateSquare.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPainter>

#include "core/icons/FittedText.h"
#include "core/icons/GiftBadge.h"
#include "core/icons/TrayColors.h"

namespace vantor {
namespace {

// Digits may be squeezed to this share of their width before they get lower.
constexpr double narrowestDigits = 0.72;
constexpr double narrowestLetters = 0.62;
// Digits no taller than this share of the square keep clear of its rounded corners.
constexpr double tallestDigits = 0.75;

// What a candidate layout keeps.
struct Keep {
    bool header;
    bool weekday;
};

struct Measures {
    double s;
    double margin;
    double headerHeight;
    double weekdayHeight;
    double badgeSide;
};

Measures measures(int side) {
    const double s = side;
    return Measures{s, std::max(0.5, s * 0.04), std::round(s * 0.22), std::round(s * 0.28),
                    std::max(5.0, std::round(s * 0.34))};
}

// The candidates of a frame, the richest first.
std::vector<Keep> candidates(DateSquareFrame frame) {
    switch (frame) {
    case DateSquareFrame::sheet:
        return {{true, false}, {false, false}};
    case DateSquareFrame::weekday:
        return {{false, true}, {false, false}};
    case DateSquareFrame::plain:
    case DateSquareFrame::knockedOut:
        return {{false, false}};
    }
    return {{false, false}};
}

double inkHeight(const QPainterPath& path) { return path.isEmpty() ? 0 : path.boundingRect().height(); }

DateSquareLayout layoutFor(const Measures& m, const Keep& keep, const std::string& day, const std::string& weekday,
                           bool birthday) {
    DateSquareLayout layout;
    layout.header = keep.header;
    const double s = m.s;
    const double inner = m.margin;
    QRectF free(inner, inner, s - 2 * inner, s - 2 * inner);
    if (keep.header) {
        layout.headerBand = QRectF(0, 0, s, m.headerHeight);
        free.setTop(m.headerHeight + m.margin);
    }
    if (birthday) {
        layout.badge = QRectF(s - m.badgeSide, 0, m.badgeSide, m.badgeSide);
    }
    const double gap = std::max(1.0, s * 0.05);
    if (keep.weekday) {
        QRectF row(free.left(), free.top(), free.width(), m.weekdayHeight);
        if (birthday) {
            row.setRight(layout.badge.left() - gap);
        }
        layout.weekday = fittedText(weekday, QFont::Bold, row, narrowestLetters);
        free.setTop(row.bottom() + gap);
        if (birthday) {
            free.setTop(std::max(free.top(), layout.badge.bottom() + gap));
        }
        layout.digits = fittedText(day, QFont::Bold, free, narrowestDigits, tallestDigits * s);
        return layout;
    }
    if (!birthday) {
        layout.digits = fittedText(day, QFont::Bold, free, narrowestDigits, tallestDigits * s);
        return layout;
    }
    // The present takes the top right corner: the digits go below it or left of it,
    // wherever they are taller.
    QRectF below = free;
    below.setTop(std::max(free.top(), layout.badge.bottom() + gap));
    QRectF beside = free;
    beside.setRight(layout.badge.left() - gap);
    const QPainterPath low = fittedText(day, QFont::Bold, below, narrowestDigits, tallestDigits * s);
    const QPainterPath left = fittedText(day, QFont::Bold, beside, narrowestDigits, tallestDigits * s);
    layout.digits = inkHeight(left) > inkHeight(low) ? left : low;
    return layout;
}

QPainterPath roundedSquare(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

double minimumDigitHeight(int side) { return 0.55 * side; }

double minimumLetterHeight(int side) { return 0.22 * side; }

DateSquareLayout layoutDateSquare(int side, DateSquareFrame frame, const std::string& day, const std::string& weekday,
                                  bool birthday) {
    // What to keep is decided at the smallest size, then laid out at this one.
    const Measures smallest = measures(smallestTraySide);
    std::optional<Keep> best;
    double bestHeight = -1;
    for (const Keep& keep : candidates(frame)) {
        const DateSquareLayout small = layoutFor(smallest, keep, day, weekday, birthday);
        const double height = inkHeight(small.digits);
        const bool lettersRead = !keep.weekday || inkHeight(small.weekday) >= minimumLetterHeight(smallestTraySide);
        if (height >= minimumDigitHeight(smallestTraySide) && lettersRead) {
            best = keep;
            break;
        }
        if (height > bestHeight) {
            best = keep;
            bestHeight = height;
        }
    }
    return layoutFor(measures(side), best.value_or(Keep{false, false}), day, weekday, birthday);
}

QImage drawDateSquare(int side, DateSquareFrame frame, const std::string& day, const std::string& weekday,
                      bool birthday) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const DateSquareLayout layout = layoutDateSquare(side, frame, day, weekday, birthday);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    const QRectF whole(0, 0, s, s);
    const double radius = s * 0.18;
    const bool dark = frame == DateSquareFrame::knockedOut;

    const QPainterPath ground = roundedSquare(whole, radius);
    painter.fillPath(ground, QColor::fromRgba(dark ? trayColors::tile : trayColors::paper));
    if (layout.header) {
        painter.save();
        painter.setClipPath(ground);
        painter.fillRect(layout.headerBand, QColor::fromRgba(trayColors::header));
        painter.restore();
    }
    painter.fillPath(layout.weekday, QColor::fromRgba(trayColors::ink));
    painter.fillPath(layout.digits, QColor::fromRgba(dark ? trayColors::lightInk : trayColors::ink));
    if (!layout.badge.isEmpty()) {
        drawGiftBadge(painter, layout.badge);
    }
    painter.end();
    return image;
}

} // namespace vantor
