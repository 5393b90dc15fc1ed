#include "controls/Checkbox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace vantor::controls {

Checkbox::Checkbox(const QString& title, std::optional<QCursor> cursor, QWidget* parent) :
      CursorButton(std::move(cursor), parent) {
    setFocusPolicy(Qt::TabFocus); // Tab reaches it (Space switches it); a click does not take the focus
    setText(title);
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Checkbox::initStyleOption(QStyleOptionButton& option) const {
    option.initFrom(this);
    option.text = text();
    option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (isDown()) {
        option.state |= QStyle::State_Sunken;
    }
    if (isHovered()) {
        option.state |= QStyle::State_MouseOver;
    }
}

QSize Checkbox::sizeHint() const {
    QStyleOptionButton option;
    initStyleOption(option);
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    return style()->sizeFromContents(QStyle::CT_CheckBox, &option, textSize, this);
}

QSize Checkbox::minimumSizeHint() const { return sizeHint(); }

void Checkbox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(option);
    style()->drawControl(QStyle::CE_CheckBox, &option, &painter, this);
}

} // namespace vantor::controls
