#include "platform/eventstore/internal/LongLines.h"

#include <algorithm>

#include "platform/eventstore/internal/ContentLine.h"

namespace vantor::store {
namespace {

bool continues(const std::string& text, std::size_t at) {
    return at < text.size() && (text[at] == ' ' || text[at] == '\t');
}

} // namespace

std::size_t longestLine(const std::string& text) {
    std::size_t longest = 0;
    std::size_t current = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && !continues(text, i + 1)) {
            longest = std::max(longest, current);
            current = 0;
        } else {
            ++current;
        }
    }
    return std::max(longest, current);
}

std::string cutLine(std::string_view unfolded) {
    const std::size_t value = std::min({valueStart(unfolded), unfolded.size(), keptValueBytes});
    std::size_t cut = std::min(unfolded.size(), value + keptValueBytes);
    while (cut > value && (static_cast<unsigned char>(unfolded[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    std::size_t backslashes = 0;
    while (backslashes < cut - value && unfolded[cut - 1 - backslashes] == '\\') {
        ++backslashes;
    }
    if (backslashes % 2 == 1) {
        --cut; // an escape's backslash without what it escapes
    }
    return std::string(unfolded.substr(0, cut));
}

CutText withLongLinesCut(const std::string& text) {
    CutText result;
    result.text.reserve(std::min(text.size(), std::size_t{4} * maxLineBytes));
    std::size_t at = 0;
    while (at < text.size()) {
        // One content line: up to a line break that no folded line follows.
        std::size_t end = at;
        std::size_t length = 0;
        while (end < text.size()) {
            const std::size_t lineEnd = std::min(text.find('\n', end), text.size());
            length += lineEnd - end;
            end = lineEnd == text.size() ? lineEnd : lineEnd + 1;
            if (!continues(text, end)) {
                break;
            }
        }
        if (length <= maxLineBytes) {
            result.text.append(text, at, end - at);
        } else {
            std::string unfolded;
            bool crlf = false;
            for (std::size_t i = at; i < end; ++i) {
                if (text[i] == '\r' && i + 1 < end && text[i + 1] == '\n') {
                    crlf = true;
                    continue;
                }
                if (text[i] == '\n') {
                    ++i; // and the space or tab that folds
                    continue;
                }
                unfolded.push_back(text[i]);
            }
            std::string cut = cutLine(unfolded);
            constexpr std::size_t longestName = 60;
            result.cutNames.push_back(cut.substr(0, std::min({cut.find_first_of(";:"), cut.size(), longestName})));
            result.text += cut;
            result.text += crlf ? "\r\n" : "\n";
        }
        at = end;
    }
    return result;
}

} // namespace vantor::store
