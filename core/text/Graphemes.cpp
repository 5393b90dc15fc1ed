#include "core/text/Graphemes.h"

#include <memory>
#include <stdexcept>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace vantor {
namespace {

struct Boundaries {
    icu::UnicodeString text;
    std::unique_ptr<icu::BreakIterator> iterator;
};

Boundaries characterBoundaries(std::string_view utf8) {
    Boundaries b{icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))), {}};
    UErrorCode status = U_ZERO_ERROR;
    b.iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !b.iterator) {
        throw std::runtime_error(std::string("character boundaries unavailable: ") + u_errorName(status));
    }
    b.iterator->setText(b.text);
    return b;
}

} // namespace

std::size_t graphemeCount(std::string_view utf8) {
    if (utf8.empty()) return 0;
    auto b = characterBoundaries(utf8);
    std::size_t count = 0;
    b.iterator->first();
    while (b.iterator->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

std::string graphemePrefix(std::string_view utf8, std::size_t count) {
    if (utf8.empty() || count == 0) return {};
    auto b = characterBoundaries(utf8);
    int32_t end = b.iterator->first();
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t next = b.iterator->next();
        if (next == icu::BreakIterator::DONE) return std::string(utf8);
        end = next;
    }
    std::string out;
    b.text.tempSubString(0, end).toUTF8String(out);
    return out;
}

} // namespace vantor
