#include "core/links/LinkDetector.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

namespace vantor {
namespace {

constexpr std::string_view separator = "://";

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool isSchemeCharacter(char c) { return isAsciiAlpha(c) || isAsciiDigit(c) || c == '+' || c == '-' || c == '.'; }

// Printable ASCII that may stand in a link written in text.
bool isLinkCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f) {
        return false;
    }
    return std::string_view("<>\"{}|\\^`").find(c) == std::string_view::npos;
}

bool isTrailingPunctuation(char c) { return std::string_view(".,;:!?'*").find(c) != std::string_view::npos; }

// "host.tld/..." or "host.tld?...": labels of letters, digits and hyphens, a top-level label
// of at least two letters, and then a path, query or fragment.
bool isBareWebAddress(std::string_view text) {
    const std::size_t hostEnd = text.find_first_of("/?#");
    if (hostEnd == std::string_view::npos || hostEnd == 0) {
        return false;
    }
    const std::string_view host = text.substr(0, hostEnd);
    std::size_t labels = 0;
    std::string_view last;
    for (std::size_t begin = 0; begin <= host.size();) {
        const std::size_t end = std::min(host.find('.', begin), host.size());
        const std::string_view label = host.substr(begin, end - begin);
        const bool valid = !label.empty() && std::all_of(label.begin(), label.end(), [](char c) {
            return isAsciiAlpha(c) || isAsciiDigit(c) || c == '-';
        });
        if (!valid) {
            return false;
        }
        ++labels;
        last = label;
        begin = end + 1;
    }
    return labels >= 2 && last.size() >= 2 && std::all_of(last.begin(), last.end(), isAsciiAlpha);
}

// Whether a Latin letter or digit outside ASCII starts at the offset: the link would go on
// with it as an international host or path ("münchen.de", "/ü"), a form that is not taken.
// Text in another script ("会議", "Встреча") is no part of the link and ends it.
bool continuesBeyondAscii(std::string_view text, std::size_t offset) {
    if (offset >= text.size() || static_cast<unsigned char>(text[offset]) < 0x80) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto i = static_cast<std::int32_t>(offset);
    UChar32 c = 0;
    U8_NEXT(bytes, i, static_cast<std::int32_t>(text.size()), c);
    if (c < 0 || !u_isalnum(c)) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_FAILURE(status) || script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED;
}

// The link's text with each "%" that starts no escape written as "%25", so that a link
// such as "...?off=50%" is taken as a desktop's detector takes it.
std::string escapedStrayPercents(std::string_view link) {
    const auto isHex = [](char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };
    std::string out;
    out.reserve(link.size());
    for (std::size_t i = 0; i < link.size(); ++i) {
        out += link[i];
        if (link[i] == '%' && !(i + 2 < link.size() && isHex(link[i + 1]) && isHex(link[i + 2]))) {
            out += "25";
        }
    }
    return out;
}

bool closesUnbalanced(std::string_view link, char open, char close) {
    return link.back() == close &&
           std::count(link.begin(), link.end(), open) < std::count(link.begin(), link.end(), close);
}

std::size_t trimmedEnd(std::string_view text, std::size_t begin, std::size_t end) {
    while (end > begin) {
        const std::string_view link = text.substr(begin, end - begin);
        if (isTrailingPunctuation(link.back()) || closesUnbalanced(link, '(', ')') ||
            closesUnbalanced(link, '[', ']')) {
            --end;
        } else {
            break;
        }
    }
    return end;
}

} // namespace

std::vector<DetectedLink> detectLinks(std::string_view text) {
    std::vector<DetectedLink> links;
    std::size_t searchFrom = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, at + 1)) {
        if (at < searchFrom) {
            continue;
        }
        std::size_t schemeBegin = at;
        while (schemeBegin > searchFrom && isSchemeCharacter(text[schemeBegin - 1])) {
            --schemeBegin;
        }
        while (schemeBegin < at && !isAsciiAlpha(text[schemeBegin])) {
            ++schemeBegin;
        }
        if (schemeBegin == at) {
            continue;
        }
        std::size_t begin = schemeBegin;
        while (begin > searchFrom && isLinkCharacter(text[begin - 1]) &&
               std::string_view("([").find(text[begin - 1]) == std::string_view::npos) {
            --begin;
        }
        const bool bare = begin < schemeBegin && isBareWebAddress(text.substr(begin, schemeBegin - begin));
        if (!bare) {
            begin = schemeBegin;
        }
        std::size_t end = at + separator.size();
        while (end < text.size() && isLinkCharacter(text[end])) {
            ++end;
        }
        if (continuesBeyondAscii(text, end)) {
            searchFrom = end;
            continue;
        }
        // A link in angle brackets ("<https://...>", as mail programs write links in plain text)
        // runs to the closing bracket, punctuation and all.
        const bool bracketed = begin > 0 && text[begin - 1] == '<' && end < text.size() && text[end] == '>';
        if (!bracketed) {
            end = trimmedEnd(text, begin, end);
        }
        if (end <= at + separator.size()) {
            continue;
        }
        const std::string_view covered = text.substr(begin, end - begin);
        const std::string escaped = escapedStrayPercents(covered);
        if (auto url = Url::parse(bare ? "http://" + escaped : escaped)) {
            links.push_back(DetectedLink{begin, end - begin, *url});
        }
        searchFrom = end;
    }
    return links;
}

} // namespace vantor
