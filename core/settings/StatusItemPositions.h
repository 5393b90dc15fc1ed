#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/settingsstore/SettingsStore.h"

namespace vantor {

// Where the status bar keeps each item's place among the others: an integer in the settings
// under a key made from the item's autosave name. A next item copies its place aside while it
// hides and writes it back before it shows again. Shares ownership of the store.
class StatusItemPositions {
public:
    explicit StatusItemPositions(std::shared_ptr<SettingsStore> store);

    // The settings key of an item's place.
    static std::string key(std::string_view autosaveName);

    // The item's place; 0 when it has none.
    std::int64_t position(std::string_view autosaveName) const;
    // Copies the item's place to its "saved " key (0 when there is none).
    void save(std::string_view autosaveName) const;
    // Writes the saved place back; 0 when no place was ever saved.
    void restore(std::string_view autosaveName) const;

private:
    std::shared_ptr<SettingsStore> store_;
};

} // namespace vantor
