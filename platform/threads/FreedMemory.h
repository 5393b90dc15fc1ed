#pragma once

namespace vantor::threads {

// Gives the memory that a parallel loop freed back to the system. Each worker allocates from
// an arena of its own; what it freed (libical's parse of every file, the scratch of a
// conversion) stays in that arena between what is kept, so a loop over many items would leave
// the process megabytes larger than what it holds. Takes well under a millisecond.
void returnFreedMemory();

} // namespace vantor::threads
