#pragma once

#include <optional>

#include "platform/eventstore/internal/Ical.h"
#include "platform/eventstore/internal/PropertyReaders.h"

namespace vantor::store {

// The repetitions of a repeating VTODO, as todo programs and task apps keep them: the to-do
// stands at one repetition (its DTSTART, else its DUE, with its RRULE, RDATE and EXDATE), and
// finishing that one moves the to-do on to the next.

// Whether the to-do repeats: it has an RRULE or an RDATE.
bool repeats(icalcomponent* todo);

// The start of the repetition after the one the to-do stands at; none when there is no more.
// `root` holds the to-do and the VTIMEZONEs its times name.
std::optional<TimePoint> nextRepetition(icalcomponent* root, icalcomponent* todo, const FileZones& zones,
                                        const icaltimezone* userZone);

// Moves the to-do to the repetition starting at `next`: DTSTART (or DUE, when it stands for the
// start) takes that start, DUE moves by as much on the wall clock, each keeping its form, and a
// single counted RRULE counts one fewer, as one repetition has been taken from it.
void moveToRepetition(icalcomponent* todo, TimePoint next, const FileZones& zones, const icaltimezone* userZone);

// Drops the to-do's repeats (RRULE, RDATE, EXDATE, EXRULE), leaving a to-do of one repetition.
void dropRepeats(icalcomponent* todo);

} // namespace vantor::store
