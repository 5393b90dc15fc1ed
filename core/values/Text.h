#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vantor {

// UTF-8 text whose equality and hash follow canonical equivalence: "é" written as one
// code point equals "e" followed by a combining acute accent. The bytes are kept as given,
// so an identifier read from a file still names that file. The bytes are immutable and
// shared between copies, so copying a text never allocates.
class Text {
public:
    Text() = default;
    Text(std::string utf8);
    Text(std::string_view utf8);
    Text(const char* utf8);

    const std::string& str() const noexcept { return bytes_ ? *bytes_ : emptyBytes(); }
    bool empty() const noexcept { return !bytes_; }

    // The NFC form of the text; the text itself when it is already normalised.
    std::string normalized() const;
    std::size_t hash() const;

    friend bool operator==(const Text& a, const Text& b);

private:
    static const std::string& emptyBytes() noexcept;

    std::shared_ptr<const std::string> bytes_; // none for the empty text
};

} // namespace vantor

template <>
struct std::hash<vantor::Text> {
    std::size_t operator()(const vantor::Text& t) const { return t.hash(); }
};
