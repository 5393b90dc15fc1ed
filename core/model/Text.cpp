#include "core/model/Text.h"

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

} // namespace

std::string Text::normalized() const {
    if (isAscii(bytes_)) {
        return bytes_;
    }
    const icu::Normalizer2& n = nfc();
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(bytes_);
    if (n.isNormalized(source, status) && U_SUCCESS(status)) {
        return bytes_;
    }
    status = U_ZERO_ERROR;
    const icu::UnicodeString result = n.normalize(source, status);
    if (U_FAILURE(status)) {
        return bytes_;
    }
    std::string out;
    result.toUTF8String(out);
    return out;
}

std::size_t Text::hash() const {
    return std::hash<std::string>{}(normalized());
}

bool operator==(const Text& a, const Text& b) {
    if (a.bytes_ == b.bytes_) {
        return true;
    }
    if (isAscii(a.bytes_) && isAscii(b.bytes_)) {
        return false;
    }
    return a.normalized() == b.normalized();
}

} // namespace vantor
