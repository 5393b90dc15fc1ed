#pragma once

#include <functional>
#include <string>

namespace vantor::store {

// Receives one line about a file the store skipped or a metadata file it ignored.
using Warning = std::function<void(const std::string&)>;

} // namespace vantor::store
