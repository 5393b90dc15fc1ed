#include "settings/view/Stepper.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

#include <QPointer>
#include <QVBoxLayout>

#include "platform/rx/operators/Creation.h"
#include "platform/rx/qt/ControlEvents.h"

namespace vantor::settings {
namespace {

QToolButton* makeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setFixedSize(18, 11);
    return button;
}

} // namespace

Stepper::Stepper(int minimum, int maximum, QWidget* parent) :
      QWidget(parent), minimum_(minimum), maximum_(maximum), value_(minimum), up_(makeArrow(Qt::UpArrow, this)),
      down_(makeArrow(Qt::DownArrow, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    setFocusPolicy(Qt::TabFocus); // Tab reaches it, the arrow keys step it
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
    updateButtons();
}

void Stepper::setValue(int value) {
    value_ = std::clamp(value, minimum_, maximum_);
    updateButtons();
}

void Stepper::step(int by) { setValue(value_ + by); }

void Stepper::keyPressEvent(QKeyEvent* event) {
    QToolButton* const arrow = event->key() == Qt::Key_Up ? up_ : (event->key() == Qt::Key_Down ? down_ : nullptr);
    if (arrow == nullptr) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (arrow->isEnabled()) {
        arrow->click(); // as a click does: the value steps and is reported
    }
}

void Stepper::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void Stepper::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void Stepper::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (hasFocus()) {
        QStylePainter painter(this);
        QStyleOptionFocusRect ring;
        ring.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, ring);
    }
}

void Stepper::updateButtons() {
    up_->setEnabled(value_ < maximum_);
    down_->setEnabled(value_ > minimum_);
}

rx::Observable<int> Stepper::userValues() {
    QPointer<Stepper> self(this);
    return rx::create<int>([self](const rx::Observer<int>& observer) {
        if (!self) {
            observer.onCompleted();
            return rx::Disposable();
        }
        auto context = std::make_shared<QObject>();
        observer.onNext(self->value());
        const auto report = [self, observer] {
            if (self) {
                observer.onNext(self->value());
            }
        };
        // The buttons' own handlers step first: they were connected in the constructor.
        QObject::connect(self->up_, &QToolButton::clicked, context.get(), report);
        QObject::connect(self->down_, &QToolButton::clicked, context.get(), report);
        QObject::connect(self.data(), &QObject::destroyed, context.get(), [observer] { observer.onCompleted(); });
        return rx::Disposable::create([context]() mutable { context.reset(); });
    });
}

} // namespace vantor::settings
