#include "core/settings/StatusItemPositions.h"

#include <utility>

namespace vantor {

namespace {

std::string savedKey(std::string_view autosaveName) { return "saved " + StatusItemPositions::key(autosaveName); }

} // namespace

StatusItemPositions::StatusItemPositions(std::shared_ptr<SettingsStore> store) : store_(std::move(store)) {}

std::string StatusItemPositions::key(std::string_view autosaveName) {
    return "NSStatusItem Preferred Position " + std::string(autosaveName);
}

std::int64_t StatusItemPositions::position(std::string_view autosaveName) const {
    return store_->integer(key(autosaveName));
}

void StatusItemPositions::save(std::string_view autosaveName) const {
    store_->set(savedKey(autosaveName), position(autosaveName));
}

void StatusItemPositions::restore(std::string_view autosaveName) const {
    // 0 when nothing was saved: the first show of an item finds the place a tray gives a new one.
    store_->set(key(autosaveName), store_->integer(savedKey(autosaveName)));
}

} // namespace vantor
