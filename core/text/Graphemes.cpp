#include "core/text/Graphemes.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace vantor {
namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// In plain ASCII every character stands alone but a CR followed by an LF, which is one.
std::size_t asciiGraphemeCount(std::string_view text) {
    std::size_t count = text.size();
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') --count;
    }
    return count;
}

// The calling thread's character iterator, made once: making one loads and copies ICU's
// rules, far dearer than walking a title. An iterator serves one thread at a time.
icu::BreakIterator& characterIterator() {
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !made) {
            throw std::runtime_error(std::string("character boundaries unavailable: ") + u_errorName(status));
        }
        return made;
    }();
    return *iterator;
}

icu::UnicodeString decoded(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

} // namespace

std::size_t graphemeCount(std::string_view utf8) {
    if (utf8.empty()) return 0;
    if (isAscii(utf8)) return asciiGraphemeCount(utf8);
    const icu::UnicodeString text = decoded(utf8);
    icu::BreakIterator& iterator = characterIterator();
    iterator.setText(text);
    std::size_t count = 0;
    iterator.first();
    while (iterator.next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

std::string graphemePrefix(std::string_view utf8, std::size_t count) {
    if (utf8.empty() || count == 0) return {};
    if (isAscii(utf8)) {
        // Whole characters: a cut between a CR and its LF takes the LF too.
        std::size_t end = 0;
        for (std::size_t taken = 0; taken < count && end < utf8.size(); ++taken) {
            end += (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n') ? 2 : 1;
        }
        return std::string(utf8.substr(0, end));
    }
    const icu::UnicodeString text = decoded(utf8);
    icu::BreakIterator& iterator = characterIterator();
    iterator.setText(text);
    int32_t end = iterator.first();
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t next = iterator.next();
        if (next == icu::BreakIterator::DONE) return std::string(utf8);
        end = next;
    }
    std::string out;
    text.tempSubString(0, end).toUTF8String(out);
    return out;
}

} // namespace vantor
