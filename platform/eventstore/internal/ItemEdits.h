#pragma once

#include <string>
#include <vector>

#include "platform/eventstore/StoreAttendee.h"
#include "platform/eventstore/internal/ParsedItem.h"

namespace vantor::store {

// What an edit needs to know besides the file's text.
struct EditContext {
    std::string identifier;
    std::vector<std::string> userAddresses; // normalised
    const icaltimezone* userZone = nullptr;
    TimePoint now{}; // for the stamps of a revision
};

// Each edit takes a file's text and returns the new text, changing only what it must: the lines
// it leaves alone keep their bytes, and the component it changes gets LAST-MODIFIED (and, in
// an object without METHOD, DTSTAMP) at `now`. They throw StoreError when the item holds
// nothing to change, and when writing the file anew would lose something it holds.

// The user's PARTSTAT on the occurrence that the series gave `occurrenceStart`; an occurrence
// of a repeating event gets (or keeps) an override of its own.
std::string withParticipantStatus(const std::string& text, const EditContext& context, TimePoint occurrenceStart,
                                  ParticipantStatus status);

// The first VTODO marked completed at `now`.
std::string withCompletion(const std::string& text, const EditContext& context);

// The first VTODO due at `due`, with one alarm at `due` in place of all its alarms. A DUE in a
// zone or floating keeps its form; a date, which has no time of day, becomes a UTC time, and
// so does a DUE that was missing. DTSTART stays earlier than DUE and of its value type: a date
// becomes a UTC time, and a start not earlier than the new due time moves by as much as the
// due time did (it goes when there is no old due time to measure that by).
std::string withDue(const std::string& text, const EditContext& context, TimePoint due);

} // namespace vantor::store
