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
};

// Each edit takes a file's text and returns the new text, changing only what it must.
// They throw StoreError when the item holds nothing to change.

// The user's PARTSTAT on the occurrence that the series gave `occurrenceStart`; an occurrence
// of a repeating event gets (or keeps) an override of its own.
std::string withParticipantStatus(const std::string& text, const EditContext& context, TimePoint occurrenceStart,
                                  ParticipantStatus status);

// The first VTODO marked completed at `now`.
std::string withCompletion(const std::string& text, const EditContext& context, TimePoint now);

// The first VTODO due at `due`, its DUE keeping its form, with one alarm at `due` in place of
// all its alarms.
std::string withDue(const std::string& text, const EditContext& context, TimePoint due);

} // namespace vantor::store
