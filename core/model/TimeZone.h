#pragma once

#include <string>

namespace vantor {

// A time zone named by its IANA identifier ("Europe/Berlin"); the date module resolves it.
struct TimeZone {
    std::string identifier;

    friend bool operator==(const TimeZone&, const TimeZone&) = default;
};

} // namespace vantor
