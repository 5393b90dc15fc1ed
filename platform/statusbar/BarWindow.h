#pragma once

#include <optional>

#include <QHBoxLayout>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QScreen;

namespace vantor::statusbar {

// One item's place in the bar window: its image and text side by side, one wide picture, or
// its own view. The view is not owned: it goes back, hidden and without a parent, when it is
// replaced or this widget goes.
class BarItemWidget final : public QWidget {
    Q_OBJECT

public:
    explicit BarItemWidget(QWidget* parent = nullptr);
    ~BarItemWidget() override;

    void setImage(const QImage& image);
    void setText(const QString& text);
    // Shown in place of the image and text while not null, at its own size.
    void setWideImage(const QImage& image);
    void setCustomView(QWidget* view);
    bool hasCustomView() const { return !customView_.isNull(); }
    // Whether there is anything to draw: an image, a text or a view.
    bool hasContent() const { return hasCustomView() || !image_.isNull() || !wideImage_.isNull() || !text_.isEmpty(); }
    QSize sizeHint() const override;

signals:
    void leftClicked(QPoint screenPoint);
    void rightClicked(QPoint screenPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void releaseCustomView();

    QImage image_;
    QImage wideImage_;
    QString text_;
    QPointer<QWidget> customView_;
};

// A frameless, always-on-top strip at the top of the primary screen's usable area (below the
// desktop's own top panels) that never takes focus and holds the items side by side at its
// right end. It is a dock window that reserves its strip of the screen where the window
// system is X11, follows the usable area as the panels come, go and change, and shows only
// while it holds a visible item.
class BarWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 24;

    BarWindow();

    // Puts the items, left to right, at the right end; hides the window when none is visible.
    void arrange(const QList<BarItemWidget*>& itemsLeftToRight);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Places the window where barFrame() says for the primary screen and, while it shows,
    // reserves its strip when the place changed.
    void place();
    void followScreen(QScreen* screen);
    void markAsDock();
    // Reserves the strip from the screen's top edge down to the frame's bottom, across the
    // frame's width.
    void reserveStrip(const QRect& frame);

    QHBoxLayout* row_; // owned by this window
    // The frame whose strip the window reserves now; none while hidden (an unmapped window
    // reserves nothing) and where the window system has no reservations.
    std::optional<QRect> reserved_;
    QMetaObject::Connection screenGeometry_;
    QMetaObject::Connection screenArea_;
};

} // namespace vantor::statusbar
