#include "core/icons/CountdownSquare.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFont>
#include <QPainter>
#include <QString>

#include "core/icons/DateSquare.h"
#include "core/icons/FittedText.h"

namespace vantor {
namespace {

constexpr double narrowest = 0.68;

// The relative luminance of a colour, from its linear light.
double luminance(const QColor& color) {
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double outlineWidth(double s) { return std::max(1.0, std::round(s / 12)); }

// Where the text goes: inside the outline of an item in progress, else close to the edge.
QRectF textBox(double s, bool inProgress) {
    const double inset = inProgress ? outlineWidth(s) + std::max(0.75, s * 0.04) : std::max(0.75, s * 0.05);
    return QRectF(inset, inset, s - 2 * inset, s - 2 * inset);
}

// A short countdown split into its leading number and the rest ("25" and "m" of "25m"); no
// number when it does not start with one.
std::pair<std::string, std::string> numberAndUnit(const std::string& text) {
    const QString whole = QString::fromStdString(text);
    qsizetype end = 0;
    while (end < whole.size() && whole.at(end).isDigit()) {
        ++end;
    }
    return {whole.left(end).toStdString(), whole.mid(end).trimmed().toStdString()};
}

// The number at full size with its unit at half its size beside it, on one
// baseline.
QPainterPath numberWithSmallUnit(const std::string& number, const std::string& unit) {
    QPainterPath path = textOutline(number, QFont::Bold);
    const double gap = 4;
    path.addPath(textOutline(unit, QFont::Bold, 50).translated(path.boundingRect().right() + gap, 0));
    return path;
}

bool tallEnough(const QPainterPath& ink, int side) {
    return !ink.isEmpty() && ink.boundingRect().height() >= minimumDigitHeight(side);
}

// How much of the countdown a picture shows.
enum class Form { whole, smallUnit, number };

QPainterPath inkOf(Form form, int side, bool inProgress, const std::string& text) {
    const QRectF box = textBox(side, inProgress);
    // A short text ("5m") is no taller than a longer one would be in the same square.
    const double tallest = minimumDigitHeight(side) * 1.2;
    const auto [number, unit] = numberAndUnit(text);
    switch (form) {
    case Form::whole:
        break;
    case Form::smallUnit:
        return fittedPath(numberWithSmallUnit(number, unit), box, narrowest, tallest);
    case Form::number:
        return fittedText(number, QFont::Bold, box, narrowest, tallest);
    }
    return fittedText(text, QFont::Bold, box, narrowest, tallest);
}

// The richest form whose number is tall enough at the smallest size: the unit shrinks
// first, then goes.
Form formFor(bool inProgress, const std::string& text) {
    const int side = smallestTraySide;
    const auto [number, unit] = numberAndUnit(text);
    if (number.empty() || unit.empty() || tallEnough(inkOf(Form::whole, side, inProgress, text), side)) {
        return Form::whole;
    }
    const QPainterPath natural = numberWithSmallUnit(number, unit);
    const QPainterPath small = inkOf(Form::smallUnit, side, inProgress, text);
    // A unit lower than 5 pixels reads as a smudge.
    const double unitShare =
        textOutline(unit, QFont::Bold, 50).boundingRect().height() / natural.boundingRect().height();
    if (tallEnough(small, side) && unitShare * small.boundingRect().height() >= 5) {
        return Form::smallUnit;
    }
    return Form::number;
}

} // namespace

QPainterPath countdownInk(int side, bool inProgress, const std::string& text) {
    return inkOf(formFor(inProgress, text), side, inProgress, text);
}

QImage drawCountdownSquare(int side, const QColor& color, bool inProgress, const std::string& text) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    const QColor solid = QColor::fromRgbF(color.redF(), color.greenF(), color.blueF(), 1.0f);
    QColor ground = solid;
    if (inProgress) {
        ground = QColor::fromRgbF(0.55f * solid.redF() + 0.45f, 0.55f * solid.greenF() + 0.45f,
                                  0.55f * solid.blueF() + 0.45f, 1.0f);
    }
    QPainterPath square;
    square.addRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
    painter.fillPath(square, ground);
    if (inProgress) {
        const double w = outlineWidth(s);
        QPainterPath ring;
        ring.addRoundedRect(QRectF(0, 0, s, s).adjusted(w / 2, w / 2, -w / 2, -w / 2), s * 0.18 - w / 2,
                            s * 0.18 - w / 2);
        painter.strokePath(ring, QPen(solid, w));
    }
    // Black or white, whichever has the higher contrast ratio with the ground: at least 4.6.
    const double l = luminance(ground);
    const QColor ink = (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? Qt::black : Qt::white;
    painter.fillPath(countdownInk(side, inProgress, text), ink);
    painter.end();
    return image;
}

} // namespace vantor
