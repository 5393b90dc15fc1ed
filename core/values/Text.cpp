#include "core/values/Text.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace vantor {
namespace {

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

const icu::Normalizer2& nfc() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || n == nullptr) {
        throw std::runtime_error("ICU has no NFC normaliser");
    }
    return *n;
}

} // namespace

// The header of a text's one allocation; the bytes follow it.
struct Text::Bytes {
    std::atomic<std::uint32_t> references{1};
    std::uint32_t size = 0;

    const char* data() const noexcept { return reinterpret_cast<const char*>(this + 1); }
    char* data() noexcept { return reinterpret_cast<char*>(this + 1); }

    static Bytes* make(std::string_view utf8) {
        if (utf8.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("a text of " + std::to_string(utf8.size()) + " bytes is too long");
        }
        void* storage = ::operator new(sizeof(Bytes) + utf8.size());
        auto* bytes = new (storage) Bytes;
        bytes->size = static_cast<std::uint32_t>(utf8.size());
        std::memcpy(bytes->data(), utf8.data(), utf8.size());
        return bytes;
    }

    static void retain(Bytes* bytes) noexcept {
        if (bytes != nullptr) {
            bytes->references.fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void release(Bytes* bytes) noexcept {
        if (bytes != nullptr && bytes->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            bytes->~Bytes();
            ::operator delete(bytes);
        }
    }
};

Text::Text(std::string_view utf8) : bytes_(utf8.empty() ? nullptr : Bytes::make(utf8)) {}

Text::Text(const Text& other) noexcept : bytes_(other.bytes_) { Bytes::retain(bytes_); }

Text& Text::operator=(const Text& other) noexcept {
    Bytes::retain(other.bytes_);
    Bytes::release(std::exchange(bytes_, other.bytes_));
    return *this;
}

Text& Text::operator=(Text&& other) noexcept {
    if (this != &other) {
        Bytes::release(std::exchange(bytes_, std::exchange(other.bytes_, nullptr)));
    }
    return *this;
}

Text::~Text() { Bytes::release(bytes_); }

std::string_view Text::str() const noexcept {
    return bytes_ != nullptr ? std::string_view(bytes_->data(), bytes_->size) : std::string_view();
}

std::string Text::normalized() const {
    const std::string bytes(str());
    if (isAscii(bytes)) {
        return bytes;
    }
    const icu::Normalizer2& n = nfc();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(bytes);
    if (n.isNormalized(source, status) && U_SUCCESS(status)) {
        return bytes;
    }
    status = U_ZERO_ERROR;
    const icu::UnicodeString result = n.normalize(source, status);
    if (U_FAILURE(status)) {
        return bytes;
    }
    std::string out;
    result.toUTF8String(out);
    return out;
}

std::size_t Text::hash() const { return std::hash<std::string>{}(normalized()); }

bool operator==(const Text& a, const Text& b) {
    if (a.bytes_ == b.bytes_ || a.str() == b.str()) {
        return true;
    }
    if (isAscii(a.str()) && isAscii(b.str())) {
        return false;
    }
    return a.normalized() == b.normalized();
}

} // namespace vantor
