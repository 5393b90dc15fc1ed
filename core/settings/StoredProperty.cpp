#include "core/settings/StoredProperty.h"

#include "platform/log/Log.h"

namespace vantor {

void reportRefusedSetting(const SettingsStore& store, std::string_view key, const std::string& why) {
    log::warning(store.path().string() + ": \"" + std::string(key) + "\": " + why);
}

} // namespace vantor
