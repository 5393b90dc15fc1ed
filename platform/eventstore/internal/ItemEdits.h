#pragma once

#include <optional>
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
    // The UID of an item split off from the edited one, which also names its file.
    std::string splitOffUid = "split-off";
};

// What an edit writes: the item's file anew and, when it splits one repetition of a repeating
// to-do off its series, the text of that repetition as an item of its own.
struct EditedItem {
    std::string text;
    std::optional<std::string> splitOff;
};

// Each edit takes a file's text and returns the new text, changing only what it must: the lines
// it leaves alone keep their bytes, and the component it changes gets LAST-MODIFIED (and, in
// an object without METHOD, DTSTAMP) at `now`. They throw StoreError when the item holds
// nothing to change, and when writing the file anew would lose something it holds.

// The user's PARTSTAT on the occurrence that the series gave `occurrenceStart`; an occurrence
// of a repeating event gets (or keeps) an override of its own.
std::string withParticipantStatus(const std::string& text, const EditContext& context, TimePoint occurrenceStart,
                                  ParticipantStatus status);

// The first VTODO marked completed at `now`. A repeating one moves on to its next repetition,
// and the repetition it stood at is split off, completed, as an item of its own (with the UID
// `splitOffUid` and no repeats); on its last repetition it is completed whole.
EditedItem withCompletion(const std::string& text, const EditContext& context);

// The first VTODO due at `due`, with one alarm at `due` in place of all its alarms. A DUE in a
// zone or floating keeps its form; a date, which has no time of day, becomes a UTC time, and
// so does a DUE that was missing. DTSTART stays earlier than DUE and of its value type: a date
// becomes a UTC time, and a start not earlier than the new due time moves by as much as the
// due time did (it goes when there is no old due time to measure that by). A repeating to-do
// moves on to its next repetition, and the repetition it stood at is split off and made due
// as above; on its last repetition it drops its repeats and is made due itself.
EditedItem withDue(const std::string& text, const EditContext& context, TimePoint due);

} // namespace vantor::store
