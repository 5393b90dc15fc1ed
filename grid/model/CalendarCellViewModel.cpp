#include "grid/model/CalendarCellViewModel.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/text/TextMatching.h"

namespace vantor {

CellBorderColor CalendarCellViewModel::borderColor() const {
    if (isToday) {
        return CellBorderColor::accent;
    }
    if (isSelected) {
        return CellBorderColor::secondaryLabel;
    }
    if (isHovered) {
        return CellBorderColor::tertiaryLabel;
    }
    return CellBorderColor::clear;
}

std::vector<Color> CalendarCellViewModel::eventColors() const {
    struct Keyed {
        const std::string* account;
        const std::string* title;
        Color color;
    };
    // Each distinct text is lowered once; a day has few calendars but may have many items.
    std::unordered_map<std::string, std::string> lowered;
    const auto lower = [&](const Text& text) -> const std::string* {
        auto [at, added] = lowered.try_emplace(std::string(text.str()));
        if (added) {
            at->second = lowercased(text.str(), calendar.locale());
        }
        return &at->second;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(events.size());
    for (const auto& item : events) {
        keyed.push_back({lower(item.calendar.account), lower(item.calendar.title), item.calendar.color});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (*a.account != *b.account) {
            return *a.account < *b.account;
        }
        return *a.title < *b.title;
    });
    std::vector<Color> colors;
    for (const auto& entry : keyed) {
        if (std::find(colors.begin(), colors.end(), entry.color) == colors.end()) {
            colors.push_back(entry.color);
        }
    }
    return colors;
}

} // namespace vantor
