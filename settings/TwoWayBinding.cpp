#include "settings/TwoWayBinding.h"

#include <memory>
#include <optional>

#include <QPointer>

#include "platform/rx/qt/ControlEvents.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::settings {

void bindCheckbox(QAbstractButton& button, const rx::Observable<bool>& stream, rx::Observer<bool> observer)
{
    // The last value the setting showed: after a click the button shows the setting again,
    // also when writing did not change what the setting shows (the icon forced on).
    auto shown = std::make_shared<std::optional<bool>>();
    rx::qt::bind(stream, &button, [target = &button, shown](bool on) {
        *shown = on;
        target->setChecked(on);
    });
    const rx::Observer<bool> write = rx::Observer<bool>::make([observer, shown, target = QPointer(&button)](bool on) {
        observer.onNext(on);
        if (target && shown->has_value()) {
            target->setChecked(**shown);
        }
    });
    bindUserChanges(rx::qt::checkedValues(button), button, write);
}

} // namespace vantor::settings
