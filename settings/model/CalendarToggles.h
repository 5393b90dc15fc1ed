#pragma once

#include <optional>
#include <vector>

#include "core/model/CalendarModel.h"
#include "core/values/Text.h"

namespace vantor {

// Identifiers are compared by their bytes throughout, as the event store compares them.

// The identifiers of the calendars, in list order; a calendar listed twice (for events and
// for reminders) gives its identifier twice.
std::vector<Text> calendarIds(const std::vector<CalendarModel>& calendars);

// The identifiers in effect: every calendar when nothing is stored, else the stored list in
// stored order without the identifiers that name no calendar of `all`.
std::vector<Text> effectiveIds(const std::optional<std::vector<Text>>& stored, const std::vector<Text>& all);

// The list without every occurrence of the identifier when it holds it, else with it appended.
std::vector<Text> toggledIds(const Text& identifier, std::vector<Text> ids);

} // namespace vantor
