#include "controls/ImageButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

#include "controls/Tint.h"

namespace vantor::controls {

namespace {
constexpr int padding = 3;
constexpr qreal cornerRadius = 4;
} // namespace

ImageButton::ImageButton(QImage image, std::optional<QCursor> cursor, QWidget* parent) :
      CursorButton(std::move(cursor), parent), image_(std::move(image)) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

void ImageButton::setImage(QImage image) {
    image_ = std::move(image);
    update();
}

void ImageButton::setAlternateImage(QImage image) {
    alternateImage_ = std::move(image);
    update();
}

void ImageButton::setImageSize(QSize size) {
    imageSize_ = size;
    updateGeometry();
    update();
}

QSize ImageButton::sizeHint() const { return imageSize_ + QSize(2 * padding, 2 * padding); }

QSize ImageButton::minimumSizeHint() const { return sizeHint(); }

bool ImageButton::showsBorder() const { return isHovered() || isDown() || (isCheckable() && isChecked()); }

void ImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (showsBorder()) {
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(isDown() ? 0.2f : 0.1f);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
        painter.fillPath(path, fill);
    }
    const QImage& shown = (isCheckable() && isChecked() && !alternateImage_.isNull()) ? alternateImage_ : image_;
    if (shown.isNull()) {
        return;
    }
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    const QImage drawn = isTemplate(shown) ? tinted(shown, ink) : shown;
    QSize size = shown.size().scaled(imageSize_, Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, drawn);
    if (hasFocus()) { // only a button that Tab reaches takes the focus
        QStyleOptionFocusRect ring;
        ring.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ring, &painter, this);
    }
}

} // namespace vantor::controls
