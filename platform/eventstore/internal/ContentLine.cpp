#include "platform/eventstore/internal/ContentLine.h"

namespace vantor::store {

std::size_t valueStart(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace vantor::store
