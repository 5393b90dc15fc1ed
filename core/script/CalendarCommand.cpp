#include "core/script/CalendarCommand.h"

namespace vantor {
namespace {

constexpr std::string_view datePlaceholder = "{date}";
constexpr std::string_view dateTextPlaceholder = "{date_text}";
constexpr std::string_view viewPlaceholder = "{view}";

// One pass from left to right, so that a filled-in text is never read for placeholders.
std::string filledIn(std::string_view text, const CommandDate& date, CalendarViewMode mode) {
    std::string out;
    while (!text.empty()) {
        if (text.starts_with(datePlaceholder)) {
            out += date.iso;
            text.remove_prefix(datePlaceholder.size());
        } else if (text.starts_with(dateTextPlaceholder)) {
            out += date.text;
            text.remove_prefix(dateTextPlaceholder.size());
        } else if (text.starts_with(viewPlaceholder)) {
            out += rawValue(mode);
            text.remove_prefix(viewPlaceholder.size());
        } else {
            out += text.front();
            text.remove_prefix(1);
        }
    }
    return out;
}

} // namespace

std::optional<Command> calendarCommand(const std::vector<std::string>& configured, const CommandDate& date,
                                       CalendarViewMode mode) {
    if (configured.empty() || configured.front().empty()) {
        return std::nullopt;
    }
    Command command{configured.front(), {}};
    for (auto it = configured.begin() + 1; it != configured.end(); ++it) {
        command.arguments.push_back(filledIn(*it, date, mode));
    }
    return command;
}

} // namespace vantor
