#include "platform/rx/qt/TwoWayBinding.h"

#include <memory>
#include <optional>
#include <utility>

#include <QPointer>

#include "platform/rx/operators/Transform.h"
#include "platform/rx/qt/Bind.h"
#include "platform/rx/qt/ControlEvents.h"

namespace vantor::rx::qt {

void bindCheckbox(QAbstractButton& button, const Observable<bool>& stream, Observer<bool> observer) {
    // The last value the setting showed: after a click the button shows the setting again,
    // also when writing did not change what the setting shows (the icon forced on).
    auto shown = std::make_shared<std::optional<bool>>();
    qt::bind(stream, &button, [target = &button, shown](bool on) {
        *shown = on;
        target->setChecked(on);
    });
    const Observer<bool> write = Observer<bool>::make([observer, shown, target = QPointer(&button)](bool on) {
        observer.onNext(on);
        if (target && shown->has_value()) {
            target->setChecked(**shown);
        }
    });
    bindUserChanges(checkedValues(button), button, write);
}

void bindText(QLineEdit& field, const Observable<std::string>& stream, Observer<std::string> observer) {
    bindUserChanges(textValues(field) | map([](const QString& text) { return text.toStdString(); }), field,
                    std::move(observer));
    // Qualified: unqualified, the call would find std::bind too, through the stream's std::string.
    qt::bind(stream, &field, [target = &field](const std::string& value) {
        const QString text = QString::fromStdString(value);
        if (target->text() != text) {
            target->setText(text);
        }
    });
}

} // namespace vantor::rx::qt
