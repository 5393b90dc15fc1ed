#include "core/model/Url.h"

#include <cctype>

namespace vantor {
namespace {

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool isUrlCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || std::isalnum(u)) {
        return u < 0x80;
    }
    static constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    return allowed.find(c) != std::string_view::npos;
}

bool isSchemeCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// Length of the scheme, or 0 when the text starts with none.
std::size_t schemeLength(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return 0;
    }
    if (std::isalpha(static_cast<unsigned char>(text[0])) == 0) {
        return 0;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        if (!isSchemeCharacter(text[i])) {
            return 0;
        }
    }
    return colon;
}

struct Parts {
    std::string_view scheme, authority, path, query;
};

Parts split(std::string_view text) {
    Parts p;
    const std::size_t schemeLen = schemeLength(text);
    p.scheme = text.substr(0, schemeLen);
    std::string_view rest = schemeLen > 0 ? text.substr(schemeLen + 1) : text;
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) {
        rest = rest.substr(0, hash);
    }
    if (const std::size_t q = rest.find('?'); q != std::string_view::npos) {
        p.query = rest.substr(q + 1);
        rest = rest.substr(0, q);
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        p.authority = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    p.path = rest;
    return p;
}

} // namespace

Url::Url(std::string text) : text_(std::move(text)) {}

std::optional<Url> Url::parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) {
                return std::nullopt;
            }
        } else if (!isUrlCharacter(c)) {
            return std::nullopt;
        }
    }
    const std::size_t colon = text.find(':');
    const std::size_t firstDelimiter = text.find_first_of("/?#");
    if (colon != std::string_view::npos && colon < firstDelimiter && schemeLength(text) == 0) {
        // "1http://x" or ":x": something before the colon that is no scheme, where a
        // relative reference may not hold a colon in its first segment.
        return std::nullopt;
    }
    return Url(std::string(text));
}

std::string_view Url::scheme() const { return split(text_.str()).scheme; }

std::string_view Url::host() const {
    std::string_view authority = split(text_.str()).authority;
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        return close == std::string_view::npos ? authority : authority.substr(1, close - 1);
    }
    return authority.substr(0, authority.find(':'));
}

std::string_view Url::path() const { return split(text_.str()).path; }

std::string_view Url::query() const { return split(text_.str()).query; }

} // namespace vantor
