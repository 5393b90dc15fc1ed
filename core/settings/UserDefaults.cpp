#include "core/settings/UserDefaults.h"

#include <stdexcept>

namespace vantor {

UserDefaults::UserDefaults(std::shared_ptr<SettingsStore> store) : store_(std::move(store)) {
    if (!store_) throw std::invalid_argument("UserDefaults needs a settings store");
}

void UserDefaults::registerDefaults() const { store_->registerDefaults(defaults_); }

} // namespace vantor
