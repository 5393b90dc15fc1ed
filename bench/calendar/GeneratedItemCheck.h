#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/model/EventModel.h"

namespace vantor::bench {

// What is wrong with the grid's items from the generated vdir, or none when every item holds
// what its file says: its title names its item and calendar, and from those the item's file,
// calendar texts, place, zone, all-day reading, repetition and attendees follow. The items must
// come by start, each overlapping the grid's window.
std::optional<std::string> generatedItemMismatch(const std::vector<EventModel>& items);

} // namespace vantor::bench
