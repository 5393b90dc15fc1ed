#pragma once

#include <QKeyCombination>
#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/shortcuts/ShortcutGrabbing.h"
#include "platform/settingsstore/StoreSubscription.h"

namespace vantor {

class SettingsStore;

// Named global shortcuts: each name has at most one key combination, recorded by the user
// and kept in the settings store under "global_shortcut_" + name, and at most one action
// that runs when the combination's key is released. The grab follows the store: a
// combination written into the settings file while the program runs is taken at once.
// Main thread only.
class GlobalShortcuts {
public:
    using Diagnostics = std::function<void(const std::string& line)>;
    // Runs the function on the main thread, in a later turn when called from another one.
    using MainThreadRunner = std::function<void(std::function<void()>)>;

    // Grabs every shortcut already recorded for a name as soon as that name gets an
    // action; one that cannot be grabbed is reported through `diagnostics`. Changes of the
    // store reach the grab through `runOnMainThread`, a queued call into Qt's main loop
    // when unset.
    GlobalShortcuts(std::shared_ptr<SettingsStore> store, std::unique_ptr<ShortcutGrabbing> grabbing,
                    Diagnostics diagnostics, MainThreadRunner runOnMainThread = {});
    ~GlobalShortcuts();
    GlobalShortcuts(const GlobalShortcuts&) = delete;
    GlobalShortcuts& operator=(const GlobalShortcuts&) = delete;

    static std::string storageKey(const std::string& name);

    std::optional<QKeyCombination> shortcut(const std::string& name) const;

    // Records a new combination for the name (nothing clears it). When the name has an
    // action and the combination cannot be grabbed, the error is returned and the earlier
    // combination stays recorded and grabbed.
    std::optional<ShortcutGrabError> setShortcut(const std::string& name, std::optional<QKeyCombination> combination);

    // The action of the name, in place of an earlier one.
    void onKeyUp(const std::string& name, std::function<void()> action);

private:
    struct Entry {
        std::function<void()> action;
        std::unique_ptr<ShortcutGrab> grab;
        std::optional<QKeyCombination> taken; // the stored combination last acted on
        StoreSubscription stored;             // the name's value in the store
    };
    std::optional<ShortcutGrabError> grabFor(const std::string& name, Entry& entry, QKeyCombination combination);
    // Takes the stored combination of the name when it differs from the grabbed one.
    void followStore(const std::string& name);

    std::shared_ptr<SettingsStore> store_;
    std::unique_ptr<ShortcutGrabbing> grabbing_;
    Diagnostics diagnostics_;
    std::unique_ptr<QObject> context_; // queued calls of the default runner end with it
    MainThreadRunner runOnMainThread_;
    std::map<std::string, Entry> entries_;
};

// A combination as stored and shown ("Ctrl+Alt+K"), and back; nothing for an unreadable text.
std::string shortcutText(QKeyCombination combination);
std::optional<QKeyCombination> shortcutFromText(const std::string& text);

} // namespace vantor
