#include "platform/rx/qt/ControlEvents.h"

#include <memory>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "platform/rx/operators/Creation.h"

namespace vantor::rx::qt {

namespace {

// A stream fed by a signal of the control: `connect` wires the control to the observer on
// the given context object. The context ends with the subscription; the control's
// destruction completes the stream.
template <class T, class Control, class Connect>
Observable<T> controlStream(Control& control, Connect connect) {
    QPointer<Control> target(&control);
    return rx::create<T>([target, connect](const Observer<T>& observer) {
        if (!target) {
            observer.onCompleted();
            return Disposable();
        }
        auto context = std::make_shared<QObject>();
        QObject::connect(target.data(), &QObject::destroyed, context.get(), [observer] { observer.onCompleted(); });
        connect(*target, context.get(), observer);
        return Disposable::create([context]() mutable { context.reset(); });
    });
}

} // namespace

Observable<Unit> clicks(QAbstractButton& button) {
    return controlStream<Unit>(button, [](QAbstractButton& control, QObject* context, const Observer<Unit>& observer) {
        QObject::connect(&control, &QAbstractButton::clicked, context, [observer] { observer.onNext(unit); });
    });
}

Observable<bool> checkedValues(QAbstractButton& button) {
    return controlStream<bool>(button, [](QAbstractButton& control, QObject* context, const Observer<bool>& observer) {
        observer.onNext(control.isChecked());
        QObject::connect(&control, &QAbstractButton::clicked, context,
                         [observer](bool checked) { observer.onNext(checked); });
    });
}

Observable<QString> textValues(QLineEdit& field) {
    return controlStream<QString>(field, [](QLineEdit& control, QObject* context, const Observer<QString>& observer) {
        observer.onNext(control.text());
        QObject::connect(&control, &QLineEdit::textEdited, context,
                         [observer](const QString& text) { observer.onNext(text); });
    });
}

Observable<int> currentIndexValues(QComboBox& box) {
    return controlStream<int>(box, [](QComboBox& control, QObject* context, const Observer<int>& observer) {
        observer.onNext(control.currentIndex());
        QObject::connect(&control, &QComboBox::activated, context, [observer](int index) { observer.onNext(index); });
    });
}

Observable<int> sliderValues(QAbstractSlider& slider) {
    return controlStream<int>(slider, [](QAbstractSlider& control, QObject* context, const Observer<int>& observer) {
        observer.onNext(control.value());
        // When an action is reported the slider's position already holds its outcome.
        QObject::connect(&control, &QAbstractSlider::actionTriggered, context,
                         [observer, target = &control](int) { observer.onNext(target->sliderPosition()); });
    });
}

} // namespace vantor::rx::qt
