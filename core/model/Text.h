#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vantor {

// UTF-8 text whose equality and hash follow canonical equivalence: "é" written as one
// code point equals "e" followed by a combining acute accent. The bytes are kept as given,
// so an identifier read from a file still names that file.
class Text {
public:
    Text() = default;
    Text(std::string utf8) : bytes_(std::move(utf8)) {}
    Text(std::string_view utf8) : bytes_(utf8) {}
    Text(const char* utf8) : bytes_(utf8) {}

    const std::string& str() const noexcept { return bytes_; }
    bool empty() const noexcept { return bytes_.empty(); }

    // The NFC form of the text; the text itself when it is already normalised.
    std::string normalized() const;
    std::size_t hash() const;

    friend bool operator==(const Text& a, const Text& b);

private:
    std::string bytes_;
};

} // namespace vantor

template <>
struct std::hash<vantor::Text> {
    std::size_t operator()(const vantor::Text& t) const { return t.hash(); }
};
