#include "platform/threads/FreedMemory.h"

#include <malloc.h>

namespace vantor::threads {

void returnFreedMemory() { ::malloc_trim(0); }

void returnLargeBlocksWhenFreed(std::size_t minimumBytes) {
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(minimumBytes));
}

} // namespace vantor::threads
