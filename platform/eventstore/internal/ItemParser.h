#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "core/values/Text.h"
#include "platform/eventstore/internal/ParsedItem.h"
#include "platform/eventstore/internal/TextPool.h"
#include "platform/eventstore/internal/Warning.h"

namespace vantor::store {

// A file that is no iCalendar object, or holds no event or task that can be read.
class MalformedItem : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What reading an item needs besides its text.
struct ParseContext {
    // The file's path relative to the root: one text shared by the item, its events and its
    // reminders, which would otherwise keep a copy each.
    Text identifier;
    std::vector<std::string> userAddresses; // normalised, see normalizedAddress
    const icaltimezone* userZone = nullptr;
    Warning warn; // for single components that are skipped
    // Where places and the attendees' addresses and names are shared with other files; none
    // keeps a copy for each.
    TextPool* texts = nullptr;
    // Whether each series keeps its UID, which only an edit of the file asks for.
    bool keepUids = true;
};

// The largest .ics file that is read; larger ones are skipped with a warning.
inline constexpr std::size_t maxItemBytes = 8 * 1024 * 1024;
// Why a file larger than maxItemBytes is skipped.
std::string tooLargeReason();
// The steps one file may take to find where its counted rules end.
inline constexpr int maxCountingSteps = 200000;

// Reads one .ics file from its bytes (see itemText for the encodings read). Throws MalformedItem.
ParsedItem parseItem(const std::string& bytes, const ParseContext& context);

} // namespace vantor::store
