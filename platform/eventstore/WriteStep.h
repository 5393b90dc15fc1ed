#pragma once

#include <cstdint>

namespace vantor::store {

// The steps of an atomic file replacement, in order.
enum class WriteStep : std::uint8_t {
    temporaryCreated, // the temporary file exists, empty
    partiallyWritten, // half of the new content is in the temporary file
    written,          // all of it, not yet flushed to disk
    synced,           // flushed, not yet renamed over the old file
    renamed,          // the new file is in place; the folder is not yet flushed
};

} // namespace vantor::store
