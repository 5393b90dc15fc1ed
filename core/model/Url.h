#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/values/Text.h"

namespace vantor {

// A URL reference in the generic syntax of RFC 3986 (absolute or relative), kept as its text.
// Two URLs are equal when their texts are. Copies share the text.
class Url {
public:
    // A URL from text, or none when the text holds a character that no URL may hold
    // (spaces, non-ASCII, a stray "%") or an ill-formed scheme.
    static std::optional<Url> parse(std::string_view text);

    std::string_view absoluteString() const noexcept { return text_.str(); }
    std::string_view scheme() const; // empty when the reference has none
    std::string_view host() const;   // without user info and port; empty when none
    std::string_view path() const;
    std::string_view query() const; // without the "?"; empty when none

    friend bool operator==(const Url&, const Url&) = default;

private:
    explicit Url(std::string text);
    Text text_; // ASCII only, so its canonical equality is byte equality
};

} // namespace vantor
