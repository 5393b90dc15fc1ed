#include "platform/eventstore/internal/FreedMemory.h"

#include <malloc.h>

namespace vantor::store {

void returnFreedMemory() {
    ::malloc_trim(0);
}

} // namespace vantor::store
