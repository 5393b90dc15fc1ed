#pragma once

#include <cstddef>

namespace vantor::threads {

// Gives the memory that the process freed back to the system. Each thread allocates from an
// arena of its own; what it freed (libical's parse of every file, the scratch of an expansion,
// a closed window's widgets) stays in that arena between what is kept, so a read of many files
// or a window that came and went would leave the process megabytes larger than what it holds.
// Takes well under a millisecond; freed pages cost a fault each when they are used again.
void returnFreedMemory();

// Lets every block of at least `minimumBytes` be mapped on its own and unmapped when freed.
// The allocator otherwise raises that bound to the largest block freed so far (several
// megabytes once the calendars are read), and later blocks below it stay in the arenas after
// they are freed. For a process that lives for days in the background: call once at start.
void returnLargeBlocksWhenFreed(std::size_t minimumBytes);

} // namespace vantor::threads
