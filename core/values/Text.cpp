#include "core/values/Text.h"

#include <algorithm>
#include <stdexcept>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace vantor {
namespace {

bool isAscii(const std::string& s) {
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

std::shared_ptr<const std::string> shared(std::string bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    return std::make_shared<const std::string>(std::move(bytes));
}

} // namespace

const std::string& Text::emptyBytes() noexcept {
    static const std::string none;
    return none;
}

Text::Text(std::string utf8) : bytes_(shared(std::move(utf8))) {}
Text::Text(std::string_view utf8) : bytes_(shared(std::string(utf8))) {}
Text::Text(const char* utf8) : bytes_(shared(utf8)) {}

std::string Text::normalized() const {
    const std::string& bytes = str();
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

std::size_t Text::hash() const {
    return std::hash<std::string>{}(normalized());
}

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
