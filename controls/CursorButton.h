#pragma once

#include <optional>

#include <QAbstractButton>
#include <QCursor>

namespace vantor::controls {

// A button that shows its own pointer shape while the pointer is over it and reports the
// pointer entering and leaving. Qt tracks the pointer over every widget itself, so the
// button needs no tracking area of its own: with a cursor the shape is set once and Qt
// shows it exactly while the pointer is inside; without one the button never touches the
// pointer shape. Only its subclasses are made.
class CursorButton : public QAbstractButton {
    Q_OBJECT

public:
    const std::optional<QCursor>& pointerCursor() const { return cursor_; }
    // Whether the pointer is over the button (between an enter and the next leave).
    bool isHovered() const { return hovered_; }

signals:
    void hoverChanged(bool inside);

protected:
    explicit CursorButton(std::optional<QCursor> cursor, QWidget* parent = nullptr);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const std::optional<QCursor> cursor_;
    bool hovered_ = false;
};

} // namespace vantor::controls
