#pragma once

#include <string>
#include <string_view>

namespace vantor {

// The text in lower case by the rules of the locale ("tr" lowers "I" to a dotless "ı"), in
// its canonical composed form, so that two lowered texts compare as plain strings.
std::string lowercased(std::string_view utf8, const std::string& locale);

// Finds one text inside others, ignoring case by the rules of the locale and treating
// canonically equivalent spellings as equal. The needle is prepared once.
class CaseInsensitiveMatcher {
public:
    CaseInsensitiveMatcher(std::string_view needle, const std::string& locale);

    // Whether the needle occurs in the text; an empty needle occurs in every text.
    bool foundIn(std::string_view utf8) const;

private:
    std::string locale_;
    std::string needle_; // folded
};

} // namespace vantor
