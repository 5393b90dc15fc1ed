#pragma once

#include "platform/eventstore/internal/Ical.h"

namespace vantor::store {

// Makes `copy`, a clone of `master` that is to stand for one of its occurrences, say what an
// exception says: its extension properties with their values as the master holds them (a
// clone would escape every comma of an "X-" value, such as the JSON of
// X-MICROSOFT-LOCATIONS), and Exchange's instance type "exception" (3) in place of "master" (1).
void takeOverrideMarkers(icalcomponent* master, icalcomponent* copy);

} // namespace vantor::store
