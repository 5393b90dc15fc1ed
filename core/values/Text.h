#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vantor {

// UTF-8 text whose equality and hash follow canonical equivalence: "é" written as one
// code point equals "e" followed by a combining acute accent. The bytes are kept as given,
// so an identifier read from a file still names that file. The bytes are immutable and
// shared between copies, so copying a text never allocates.
//
// The store keeps tens of thousands of texts (titles, places, file names), so a text is one
// pointer to a single allocation that holds its reference count, its length and its bytes.
class Text {
public:
    Text() = default;
    Text(std::string_view utf8);
    Text(const std::string& utf8) : Text(std::string_view(utf8)) {}
    Text(const char* utf8) : Text(std::string_view(utf8)) {}

    Text(const Text& other) noexcept;
    Text(Text&& other) noexcept : bytes_(std::exchange(other.bytes_, nullptr)) {}
    Text& operator=(const Text& other) noexcept;
    Text& operator=(Text&& other) noexcept;
    ~Text();

    std::string_view str() const noexcept;
    bool empty() const noexcept { return bytes_ == nullptr; }

    // The NFC form of the text; the text itself when it is already normalised.
    std::string normalized() const;
    std::size_t hash() const;

    friend bool operator==(const Text& a, const Text& b);

private:
    struct Bytes;

    Bytes* bytes_ = nullptr; // none for the empty text
};

// Identifiers name folders and files, which are the same only when their bytes are: a folder
// renamed from a composed to a decomposed spelling is another folder. Identifiers are
// compared with this everywhere, never with the canonical equality above.
inline bool sameBytes(const Text& a, const Text& b) noexcept { return a.str() == b.str(); }

} // namespace vantor

template <>
struct std::hash<vantor::Text> {
    std::size_t operator()(const vantor::Text& t) const { return t.hash(); }
};
