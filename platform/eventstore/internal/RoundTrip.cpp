#include "platform/eventstore/internal/RoundTrip.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/eventstore/internal/ContentLine.h"

namespace vantor::store {
namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return result;
}

// The content lines of a text, unfolded.
std::vector<std::string> contentLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view line(text.data() + at, end - at);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!lines.empty() && (line.starts_with(' ') || line.starts_with('\t'))) {
            lines.back().append(line.substr(1));
        } else if (!line.empty()) {
            lines.emplace_back(line);
        }
        at = end + 1;
    }
    return lines;
}

// The values of a comma-separated list, escapes kept: "a\,b,c" holds "a\,b" and "c".
std::vector<std::string> listValues(std::string_view value) {
    std::vector<std::string> values(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            values.back().append(value.substr(i, 2));
            ++i;
        } else if (value[i] == ',') {
            values.emplace_back();
        } else {
            values.back().push_back(value[i]);
        }
    }
    return values;
}

bool isListProperty(const std::string& name) { return name == "CATEGORIES" || name == "RESOURCES"; }

// Every component, property and list value of a text, each named by where it stands, sorted.
std::vector<std::string> inventory(const std::string& text) {
    std::vector<std::string> items;
    std::vector<std::string> path;
    const auto where = [&path] {
        std::string joined;
        for (const std::string& component : path) {
            joined += component + "/";
        }
        return joined;
    };
    for (const std::string& line : contentLines(text)) {
        const std::size_t nameEnd = std::min(line.find_first_of(";:"), line.size());
        const std::string name = upper(std::string_view(line).substr(0, nameEnd));
        const std::string_view value = std::string_view(line).substr(std::min(valueStart(line), line.size()));
        if (name == "BEGIN") {
            path.push_back(upper(value));
            items.push_back(where());
        } else if (name == "END") {
            if (!path.empty()) {
                path.pop_back();
            }
        } else if (isListProperty(name)) {
            for (const std::string& item : listValues(value)) {
                items.push_back(where() + name + ":" + item);
            }
        } else if (name.starts_with("X-") || name == "GEO") {
            items.push_back(where() + name + ":" + std::string(value));
        } else {
            items.push_back(where() + name);
        }
    }
    std::sort(items.begin(), items.end());
    return items;
}

// A list value with its escapes undone: "Home\\,Garden" reads "Home,Garden".
std::string unescaped(std::string_view value) {
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
            result.push_back(value[i] == 'n' || value[i] == 'N' ? ' ' : value[i]);
        } else {
            result.push_back(value[i]);
        }
    }
    return result;
}

// At most 60 bytes of a text, never cut inside a character.
std::string shortened(std::string_view text) {
    constexpr std::size_t limit = 60;
    if (text.size() <= limit) {
        return std::string(text);
    }
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "...";
}

// An inventory item in words: a section, a line, or one category or resource.
std::string inWords(const std::string& item) {
    if (item.ends_with('/')) {
        const std::string_view path(item.data(), item.size() - 1);
        return "a section \"" + shortened(path.substr(path.rfind('/') + 1)) + "\"";
    }
    const std::string_view last = std::string_view(item).substr(item.rfind('/', item.find(':')) + 1);
    const std::size_t colon = last.find(':');
    const std::string name = shortened(last.substr(0, colon));
    if (colon != std::string_view::npos && isListProperty(name)) {
        return std::string(name == "CATEGORIES" ? "the category" : "the resource") + " \"" +
               shortened(unescaped(last.substr(colon + 1))) + "\"";
    }
    return "the line \"" + name + "\"";
}

} // namespace

std::optional<Loss> firstLoss(const std::string& original, const std::string& rewritten) {
    const std::vector<std::string> before = inventory(original);
    const std::vector<std::string> after = inventory(rewritten);
    std::vector<std::string> lost;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    if (lost.empty()) {
        return std::nullopt;
    }
    const std::string& item = lost.front();
    return Loss{item.ends_with('/') ? item.substr(0, item.size() - 1) : item, inWords(item)};
}

} // namespace vantor::store
