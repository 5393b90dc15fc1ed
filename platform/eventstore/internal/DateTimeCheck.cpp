#include "platform/eventstore/internal/DateTimeCheck.h"

#include <array>
#include <cctype>
#include <string_view>

namespace vantor::store {
namespace {

bool digits(std::string_view text, std::size_t from, std::size_t count) {
    if (from + count > text.size()) {
        return false;
    }
    for (std::size_t i = from; i < from + count; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    return true;
}

// A value that begins as a date but goes on wrongly is the one libical misreads; one that is
// no date at all it drops with a note, as the rest of the store expects.
bool wellFormed(std::string_view value) {
    if (value.size() == 8) {
        return digits(value, 0, 8);
    }
    const bool utc = value.size() == 16 && value.back() == 'Z';
    return (value.size() == 15 || utc) && digits(value, 0, 8) && value[8] == 'T' && digits(value, 9, 6);
}

// Whether the line at `start` is the property `name` (its name ends with ";" or ":").
bool isProperty(std::string_view text, std::size_t start, std::string_view name) {
    if (text.size() < start + name.size() + 1) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[start + i])) != name[i]) {
            return false;
        }
    }
    const char after = text[start + name.size()];
    return after == ';' || after == ':';
}

// The value of the property line at `start`: after the first ":" outside quotes.
std::string_view valueOf(std::string_view text, std::size_t start, std::size_t end) {
    bool quoted = false;
    for (std::size_t i = start; i < end; ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == ':' && !quoted) {
            return text.substr(i + 1, end - i - 1);
        }
    }
    return {};
}

} // namespace

std::optional<std::string> malformedDateTime(const std::string& whole) {
    static constexpr std::array<std::string_view, 4> names{"DTSTART", "DTEND", "DUE", "RECURRENCE-ID"};
    const std::string_view text(whole);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::size_t next = end + 1;
        const bool folded = next < text.size() && (text[next] == ' ' || text[next] == '\t');
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[start])));
        if (!folded && (first == 'D' || first == 'R')) {
            for (const std::string_view name : names) {
                if (isProperty(text, start, name)) {
                    std::string_view value = valueOf(text, start, end);
                    if (!value.empty() && value.back() == '\r') {
                        value.remove_suffix(1);
                    }
                    if (digits(value, 0, 8) && !wellFormed(value)) {
                        return std::string(name) + " has a malformed date-time \"" + std::string(value) + "\"";
                    }
                }
            }
        }
        start = next;
    }
    return std::nullopt;
}

} // namespace vantor::store
