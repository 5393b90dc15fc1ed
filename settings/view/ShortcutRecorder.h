#pragma once

#include <string>

#include <QKeySequenceEdit>
#include <QWidget>

#include "controls/Label.h"

namespace vantor {
class GlobalShortcuts;
}

namespace vantor::settings {

// Records the global shortcut of one name: the user presses a key combination in the
// field and it is recorded (and grabbed) at once. A combination that cannot be grabbed is
// not taken: the field shows the shortcut in effect again and the reason is shown below it.
// Without a shortcuts package the field is disabled.
class ShortcutRecorder final : public QWidget {
public:
    ShortcutRecorder(GlobalShortcuts* shortcuts, std::string name, QWidget* parent = nullptr);

    QKeySequenceEdit& editor() const { return *editor_; }
    // The reason the last recording failed; hidden after a recording that succeeded.
    controls::Label& errorLabel() const { return *error_; }

private:
    void record(QKeyCombination combination);
    void showRecorded();

    GlobalShortcuts* shortcuts_;
    std::string name_;
    QKeySequenceEdit* editor_;
    controls::Label* error_;
};

} // namespace vantor::settings
