#include "settings/view/Stepper.h"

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
    setFocusPolicy(Qt::NoFocus);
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
