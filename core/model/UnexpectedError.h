#pragma once

#include <stdexcept>
#include <string>

namespace vantor {

// The one error the calendar service raises itself; every message starts with "🔥 ".
class UnexpectedError : public std::runtime_error {
public:
    explicit UnexpectedError(const std::string& message) : std::runtime_error(message) {}

    std::string message() const { return what(); }

    friend bool operator==(const UnexpectedError& a, const UnexpectedError& b) { return a.message() == b.message(); }
};

} // namespace vantor
