#include "events/model/RowTexts.h"

#include <QString>
#include <array>

namespace vantor {
namespace {

// Line breaks beyond ASCII, as UTF-8: NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR.
constexpr std::array<std::string_view, 3> wideBreaks{"\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
// Wide white space that trimming removes as well: NO-BREAK SPACE and the wide breaks.
constexpr std::array<std::string_view, 4> wideSpaces{"\xC2\xA0", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};

bool isAsciiBreak(char c) { return c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || isAsciiBreak(c); }

} // namespace

std::string_view firstLine(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isAsciiBreak(text[i])) {
            return text.substr(0, i);
        }
        for (const auto wide : wideBreaks) {
            if (text.substr(i).starts_with(wide)) {
                return text.substr(0, i);
            }
        }
    }
    return text;
}

std::string_view trimmed(std::string_view text) {
    for (bool changed = true; changed && !text.empty();) {
        changed = false;
        if (isAsciiSpace(text.front())) {
            text.remove_prefix(1);
            changed = true;
        } else if (isAsciiSpace(text.back())) {
            text.remove_suffix(1);
            changed = true;
        }
        for (const auto wide : wideSpaces) {
            if (text.starts_with(wide)) {
                text.remove_prefix(wide.size());
                changed = true;
            }
            if (text.ends_with(wide)) {
                text.remove_suffix(wide.size());
                changed = true;
            }
        }
    }
    return text;
}

std::string subtitleLine(std::string_view candidate) {
    std::string text(candidate);
    constexpr std::string_view https = "https://";
    for (auto at = text.find(https); at != std::string::npos; at = text.find(https, at)) {
        text.erase(at, https.size());
    }
    return std::string(trimmed(firstLine(trimmed(text))));
}

std::string capitalizedFirst(const std::string& text) {
    if (text.empty()) {
        return text;
    }
    const QString full = QString::fromStdString(text);
    const qsizetype firstLength = full.at(0).isHighSurrogate() && full.size() > 1 ? 2 : 1;
    return (full.left(firstLength).toUpper() + full.mid(firstLength)).toStdString();
}

} // namespace vantor
