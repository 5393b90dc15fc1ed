#pragma once

#include <cstdint>
#include <string>

namespace vantor::store {

// The answer to an access request: granted, or denied with the reason.
struct AccessResult {
    enum class Denial : std::uint8_t { none, missing, notAFolder, noPermission };

    bool granted = false;
    Denial denial = Denial::none;
    std::string message; // empty when granted, else why, naming the root

    friend bool operator==(const AccessResult&, const AccessResult&) = default;
};

} // namespace vantor::store
