#include "core/icons/StatusItemIcon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include "core/icons/StatusItemIconTexts.h"

namespace vantor {
namespace {

const QColor ink = Qt::red;

// The system font at a size in drawing units, whatever the resolution of the device.
QFont systemFont(const QPainter& painter, double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 72;
    font.setPointSizeF(size * 72.0 / (dpi > 0 ? dpi : 72));
    font.setWeight(weight);
    return font;
}

void drawCentred(QPainter& painter, const QRectF& rect, const std::string& text, const QFont& font) {
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, QString::fromStdString(text));
}

void drawSheet(QPainter& painter, const QRectF& rect, double cornerRadius, double lineWidth, double headerHeight) {
    QPainterPath sheet;
    sheet.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.setClipPath(sheet, Qt::IntersectClip);
    // Clipped to the sheet, only the inner half of the outline shows.
    painter.strokePath(sheet, QPen(ink, lineWidth));
    painter.fillRect(QRectF(rect.x(), rect.y(), rect.width(), headerHeight), ink);
}

// Ten dots in a grid of four columns and three rows that lacks its first and last place.
void drawDots(QPainter& painter, const QRectF& rect, double lineWidth, double headerHeight) {
    constexpr double dot = 1.4;
    const double gap = 0.09 * rect.width();
    const double stepX = (rect.width() - 2 * lineWidth - 2 * gap - 4 * dot) / 3 + dot;
    const double stepY = (rect.height() - headerHeight - lineWidth - 2 * gap - 3 * dot) * 0.5 + dot;
    const double x0 = rect.x() + lineWidth + gap;
    const double y0 = rect.y() + headerHeight + 0.5 + gap;
    QPainterPath dots;
    for (int i = 1; i <= 10; ++i) {
        dots.addEllipse(QRectF(x0 + (i / 3) * stepX, y0 + (i % 3) * stepY, dot, dot));
    }
    painter.fillPath(dots, ink);
}

// The font made smaller where the text is wider than `width`, so that all of it shows.
QFont fitted(const QPainter& painter, QFont font, const std::string& text, double width) {
    const double natural = QFontMetricsF(font, painter.device()).horizontalAdvance(QString::fromStdString(text));
    if (natural > width) {
        font.setPointSizeF(font.pointSizeF() * width / natural);
    }
    return font;
}

void drawDayOfWeek(QPainter& painter, const QRectF& rect, const DateProviding& dateProvider) {
    // A locale's short weekday may be a whole word ("יום ב׳"): it shrinks to the icon's width,
    // and its glyphs may still reach half a unit further on either side.
    const std::string weekday = iconWeekdayText(dateProvider);
    drawCentred(painter, rect.translated(0, -1).adjusted(-0.5, 0, 0.5, 0), weekday,
                fitted(painter, systemFont(painter, 7, QFont::Bold), weekday, rect.width()));
    drawCentred(painter, rect.translated(0, rect.height() / 3), iconDayText(dateProvider),
                systemFont(painter, 9.5, QFont::Medium));
}

} // namespace

bool drawStatusItemIcon(QPainter& painter, StatusItemIconStyle style, const DateProviding& dateProvider,
                        const QRectF& rect, double cornerRadius, double lineWidth, double headerHeight) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ink);
    painter.setBrush(ink);
    switch (style) {
    case StatusItemIconStyle::calendar:
        drawSheet(painter, rect, cornerRadius, lineWidth, headerHeight);
        drawDots(painter, rect, lineWidth, headerHeight);
        break;
    case StatusItemIconStyle::date:
        drawSheet(painter, rect, cornerRadius, lineWidth, headerHeight);
        drawCentred(painter, rect.translated(0, rect.height() / 5), iconDayText(dateProvider),
                    systemFont(painter, 0.6 * rect.height(), QFont::Normal));
        break;
    case StatusItemIconStyle::dayOfWeek:
        drawDayOfWeek(painter, rect, dateProvider);
        break;
    }
    painter.restore();
    return true;
}

} // namespace vantor
