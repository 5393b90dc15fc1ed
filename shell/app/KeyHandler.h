#pragma once

#include <functional>
#include <string>

#include <QObject>

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/Observer.h"
#include "shell/keys/view/Key.h"
#include "shell/keys/view/Keyboard.h"

class QKeyEvent;

namespace vantor {
class GlobalShortcuts;
namespace settings {
class SettingsViewController;
}
namespace shell::popover {
class PopoverContentView;
}
} // namespace vantor

namespace vantor::shell {

// What the keys do beyond the popover's own state.
struct KeyActions {
    std::function<void()> openSettings;
    std::function<void()> showSearchInput;
    std::function<void()> quit;
    std::function<void()> toggleMainPopover;
};

// The program's keys: each key pressed in one of its windows, through the keyboard's event
// monitor (decidePopoverKey chooses what it does), and the global shortcut that opens and
// closes the popover. The monitor is removed when the handler goes. Main thread only.
class KeyHandler final : public QObject {
public:
    // The settings window, the popover's content and the shortcuts must outlive the handler.
    KeyHandler(rx::BehaviorSubject<bool> isShowingDetails, settings::SettingsViewController& settingsWindow,
               popover::PopoverContentView& content, rx::Observer<Key::Arrow> arrows,
               rx::Observer<std::string> searchText, KeyActions actions);
    ~KeyHandler() override;
    KeyHandler(const KeyHandler&) = delete;
    KeyHandler& operator=(const KeyHandler&) = delete;

    // Installs the key monitor and, when there are global shortcuts, the popover's.
    void install(GlobalShortcuts* globalShortcuts);

private:
    Keyboard::Disposition handleKey(const QKeyEvent& event);

    const rx::BehaviorSubject<bool> isShowingDetails_;
    settings::SettingsViewController& settingsWindow_;
    popover::PopoverContentView& content_;
    const rx::Observer<Key::Arrow> arrows_;
    const rx::Observer<std::string> searchText_;
    const KeyActions actions_;
    Keyboard keyboard_;
};

} // namespace vantor::shell
