#include "platform/threads/FreedMemory.h"

#include <malloc.h>

namespace vantor::threads {

void returnFreedMemory() {
    ::malloc_trim(0);
}

} // namespace vantor::threads
