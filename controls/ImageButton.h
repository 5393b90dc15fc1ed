#pragma once

#include <optional>

#include <QCursor>
#include <QImage>

#include "controls/CursorButton.h"

namespace vantor::controls {

// The borderless image button of the popover's header and toolbar, the list rows, the
// details popover and the settings. It never takes keyboard focus, draws a rounded
// highlight only while the pointer is over it (and while it is checked, for a toggle), and
// is never squeezed below its image's width. An alpha-only image is a template: it is
// painted in the palette's text colour.
class ImageButton : public CursorButton {
    Q_OBJECT

public:
    explicit ImageButton(QImage image = {}, std::optional<QCursor> cursor = Qt::PointingHandCursor,
                         QWidget* parent = nullptr);

    void setImage(QImage image);
    const QImage& image() const { return image_; }
    // The image shown while a checkable button is checked; none shows the plain image.
    void setAlternateImage(QImage image);
    // The size the image is drawn at, in logical pixels (the button adds its padding).
    void setImageSize(QSize size);
    QSize imageSize() const { return imageSize_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the highlight is drawn now.
    bool showsBorder() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QImage alternateImage_;
    QSize imageSize_{16, 16};
};

} // namespace vantor::controls
