#pragma once

#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace vantor::statusbar {

// One item's place in the bar window: its image and text side by side, or its own view.
class BarItemWidget final : public QWidget {
    Q_OBJECT

public:
    explicit BarItemWidget(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    void setText(const QString& text);
    void setCustomView(QWidget* view);
    bool hasCustomView() const { return !customView_.isNull(); }
    QSize sizeHint() const override;

signals:
    void leftClicked(QPoint screenPoint);
    void rightClicked(QPoint screenPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
    QString text_;
    QPointer<QWidget> customView_;
};

// A frameless, always-on-top strip along the top edge of the primary screen that never
// takes focus and holds the items side by side at its right end. It is a dock window
// where the window system is X11, and shows only while it holds a visible item.
class BarWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int height = 24;

    BarWindow();

    // Puts the items, left to right, at the right end; hides the window when none is visible.
    void arrange(const QList<BarItemWidget*>& itemsLeftToRight);

private:
    void placeOnScreen();
    void markAsDock();

    QHBoxLayout* row_; // owned by this window
};

} // namespace vantor::statusbar
