#include "controls/DisplayText.h"

#include <algorithm>
#include <cstddef>

namespace vantor::controls {
namespace {

bool isDirectionControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The first characters of the text that a cut may keep: a UTF-8 character takes at most four
// bytes, and every one of them is at least one UTF-16 unit, so this many bytes hold more
// characters than are kept. The cut goes back to the start of a character.
std::string_view enoughOf(std::string_view utf8, int maximumCharacters) {
    const std::size_t enough = 4 * static_cast<std::size_t>(maximumCharacters) + 8;
    if (utf8.size() <= enough) {
        return utf8;
    }
    std::size_t end = enough;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0U) == 0x80U) {
        --end;
    }
    return utf8.substr(0, end);
}

QString shown(std::string_view utf8, int maximumCharacters, bool oneLine) {
    const std::string_view kept = enoughOf(utf8, maximumCharacters);
    const bool cutBytes = kept.size() < utf8.size();
    const QString text = QString::fromUtf8(kept.data(), static_cast<qsizetype>(kept.size()));
    QString result;
    result.reserve(std::min<qsizetype>(text.size(), maximumCharacters + 1));
    bool cut = cutBytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (isDirectionControl(c)) {
            continue;
        }
        if (result.size() >= maximumCharacters) {
            cut = true;
            break;
        }
        if (oneLine && isLineBreak(c)) {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i; // one space for a CR LF
            }
            result.append(u' ');
            continue;
        }
        result.append(QChar(c));
    }
    if (cut) {
        if (!result.isEmpty() && result.back().isHighSurrogate()) {
            result.chop(1);
        }
        result.append(QChar(0x2026));
    }
    return result;
}

} // namespace

QString displayLine(std::string_view utf8, int maximumCharacters) { return shown(utf8, maximumCharacters, true); }

QString displayText(std::string_view utf8, int maximumCharacters) { return shown(utf8, maximumCharacters, false); }

} // namespace vantor::controls
