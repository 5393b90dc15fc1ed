#include "core/text/TextMatching.h"

#include <stdexcept>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace vantor {
namespace {

const icu::Normalizer2& composed() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || normalizer == nullptr) {
        throw std::runtime_error("the Unicode normalisation data is missing");
    }
    return *normalizer;
}

std::string toComposedUtf8(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = composed().normalize(text, status);
    std::string result;
    (U_FAILURE(status) ? text : normalized).toUTF8String(result);
    return result;
}

icu::UnicodeString lowered(std::string_view utf8, const std::string& locale) {
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    text.toLower(icu::Locale(locale.c_str()));
    return text;
}

// Lower case by the locale, then the full case folding, so that "ß" meets "SS".
std::string folded(std::string_view utf8, const std::string& locale) {
    auto text = lowered(utf8, locale);
    text.foldCase();
    return toComposedUtf8(text);
}

} // namespace

std::string lowercased(std::string_view utf8, const std::string& locale) {
    return toComposedUtf8(lowered(utf8, locale));
}

CaseInsensitiveMatcher::CaseInsensitiveMatcher(std::string_view needle, const std::string& locale) :
      locale_(locale), needle_(folded(needle, locale)) {}

bool CaseInsensitiveMatcher::foundIn(std::string_view utf8) const {
    if (needle_.empty()) {
        return true;
    }
    return folded(utf8, locale_).find(needle_) != std::string::npos;
}

} // namespace vantor
