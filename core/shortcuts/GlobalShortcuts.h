#pragma once

#include <QKeyCombination>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/shortcuts/ShortcutGrabbing.h"

namespace vantor {

class SettingsStore;

// Named global shortcuts: each name has at most one key combination, recorded by the user
// and kept in the settings store under "global_shortcut_" + name, and at most one action
// that runs when the combination's key is released. Main thread only.
class GlobalShortcuts {
public:
    using Diagnostics = std::function<void(const std::string& line)>;

    // Grabs every shortcut already recorded for a name as soon as that name gets an
    // action; one that cannot be grabbed is reported through `diagnostics`.
    GlobalShortcuts(std::shared_ptr<SettingsStore> store, std::unique_ptr<ShortcutGrabbing> grabbing,
                    Diagnostics diagnostics);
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
    };
    std::optional<ShortcutGrabError> grabFor(const std::string& name, Entry& entry, QKeyCombination combination);

    std::shared_ptr<SettingsStore> store_;
    std::unique_ptr<ShortcutGrabbing> grabbing_;
    Diagnostics diagnostics_;
    std::map<std::string, Entry> entries_;
};

// A combination as stored and shown ("Ctrl+Alt+K"), and back; nothing for an unreadable text.
std::string shortcutText(QKeyCombination combination);
std::optional<QKeyCombination> shortcutFromText(const std::string& text);

} // namespace vantor
