#include "platform/eventstore/internal/ItemText.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vantor::store {
namespace {

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16 after its byte-order mark; an unpaired surrogate becomes U+FFFD, a NUL is dropped.
std::string fromUtf16(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t at) {
        const auto high = static_cast<unsigned char>(bytes[at + (bigEndian ? 0 : 1)]);
        const auto low = static_cast<unsigned char>(bytes[at + (bigEndian ? 1 : 0)]);
        return static_cast<std::uint32_t>(high << 8 | low);
    };
    constexpr std::uint32_t replacement = 0xFFFD;
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const std::uint32_t first = unit(at);
        if (first == 0) {
            continue;
        }
        if (first >= 0xD800 && first < 0xDC00 && at + 3 < bytes.size()) {
            const std::uint32_t second = unit(at + 2);
            if (second >= 0xDC00 && second < 0xE000) {
                appendUtf8(out, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                at += 2;
                continue;
            }
        }
        appendUtf8(out, first >= 0xD800 && first < 0xE000 ? replacement : first);
    }
    return out;
}

bool startsWith(const std::string& bytes, const char* prefix, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

// Whether the bytes hold control characters that no text file has (line ends, tabs and form
// feeds aside): a few in the first kilobytes are enough to tell an image or an archive.
bool looksLikeNoText(const std::string& bytes) {
    const std::size_t length = std::min<std::size_t>(bytes.size(), 4096);
    const std::size_t controls = static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length), [](char ch) {
            const auto byte = static_cast<unsigned char>(ch);
            return byte < 0x20 && byte != '\r' && byte != '\n' && byte != '\t' && byte != '\f' && byte != 0;
        }));
    return controls > 0;
}

} // namespace

const std::string& itemText(const std::string& bytes, std::string& converted, bool* wasNotText) {
    if (startsWith(bytes, "\xFF\xFE", 2)) {
        converted = fromUtf16(bytes, false);
        return converted;
    }
    if (startsWith(bytes, "\xFE\xFF", 2)) {
        converted = fromUtf16(bytes, true);
        return converted;
    }
    if (wasNotText != nullptr) {
        *wasNotText = looksLikeNoText(bytes);
    }
    const std::size_t skip = startsWith(bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    if (skip == 0 && bytes.find('\0') == std::string::npos) {
        return bytes;
    }
    converted.clear();
    converted.reserve(bytes.size() - skip);
    std::copy_if(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end(), std::back_inserter(converted),
                 [](char ch) { return ch != '\0'; });
    return converted;
}

namespace {

bool isBlankLine(const std::string& text, std::size_t start, std::size_t end) {
    return end == start || (end == start + 1 && text[start] == '\r');
}

// Whether a blank line at `start` (after a line end) is followed, after more blank lines,
// by a continuation line.
bool blankLinesBeforeContinuation(const std::string& text, std::size_t start) {
    for (std::size_t at = start; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos || !isBlankLine(text, at, end)) {
            return end != std::string::npos && (text[at] == ' ' || text[at] == '\t');
        }
        at = end + 1;
    }
    return false;
}

} // namespace

const std::string& withoutBlankLinesInFolds(const std::string& text, std::string& repaired) {
    const auto blankThenContinuation = [&](std::size_t lineEnd) {
        std::size_t at = lineEnd + 1;
        at += at < text.size() && text[at] == '\r' ? 1 : 0;
        return at + 1 < text.size() && text[at] == '\n' && (text[at + 1] == ' ' || text[at + 1] == '\t');
    };
    std::size_t lineEnd = text.find('\n');
    while (lineEnd != std::string::npos && !blankThenContinuation(lineEnd)) {
        lineEnd = text.find('\n', lineEnd + 1);
    }
    if (lineEnd == std::string::npos) {
        return text; // as nearly every file is
    }
    repaired.clear();
    repaired.reserve(text.size());
    bool previousWasLine = false; // a line that a continuation may follow
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const bool blank = isBlankLine(text, at, end - (text[end - 1] == '\n' ? 1 : 0));
        if (!(blank && previousWasLine && blankLinesBeforeContinuation(text, at))) {
            repaired.append(text, at, end - at);
            previousWasLine = !blank;
        }
        at = end;
    }
    return repaired;
}

std::string itemText(const std::string& bytes, bool* wasNotText) {
    std::string converted;
    return itemText(bytes, converted, wasNotText);
}

} // namespace vantor::store
