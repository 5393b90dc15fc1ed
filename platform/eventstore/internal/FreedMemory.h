#pragma once

namespace vantor::store {

// Gives the memory that a parallel read freed back to the system. Each reading thread
// allocates from an arena of its own; what it freed (libical's parse of every file, the
// scratch of an expansion) stays in that arena between what is kept, so a read of many files
// would leave the process megabytes larger than what it holds. Takes well under a millisecond.
void returnFreedMemory();

} // namespace vantor::store
