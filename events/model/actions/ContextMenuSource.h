#pragma once

#include <cstdint>

namespace vantor {

// Where a context menu is shown: a row of the event list, the details popover, or a
// next-event or next-reminder status item.
enum class ContextMenuSource : std::uint8_t { list, details, menubar };

} // namespace vantor
