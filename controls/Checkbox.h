#pragma once

#include <optional>

#include <QCursor>
#include <QString>

class QStyleOptionButton;

#include "controls/CursorButton.h"

namespace vantor::controls {

// The check box of the settings and the calendar picker: box first, title to its right.
// It never takes keyboard focus and stretches rather than its neighbours.
class Checkbox : public CursorButton {
    Q_OBJECT

public:
    explicit Checkbox(const QString& title, std::optional<QCursor> cursor = Qt::PointingHandCursor,
                      QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initStyleOption(QStyleOptionButton& option) const;
};

} // namespace vantor::controls
