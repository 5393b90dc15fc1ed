#include "platform/eventstore/internal/OriginalText.h"

#include "platform/eventstore/internal/ContentLine.h"
#include "platform/eventstore/internal/LongLines.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vantor::store {
namespace {

struct LogicalLine {
    std::string raw;
    std::string unfolded;
};

// The content lines of a text with their bytes; blank lines, which carry nothing, are left out.
std::vector<LogicalLine> logicalLines(const std::string& text) {
    std::vector<LogicalLine> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view raw(text.data() + at, end - at);
        std::string_view content = raw;
        if (content.ends_with('\n')) {
            content.remove_suffix(1);
        }
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        if (!lines.empty() && (content.starts_with(' ') || content.starts_with('\t'))) {
            lines.back().raw.append(raw);
            lines.back().unfolded.append(content.substr(1));
        } else if (!content.empty()) {
            lines.push_back(LogicalLine{std::string(raw), std::string(content)});
        }
        at = end;
    }
    return lines;
}

std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return result;
}

std::string nameOf(std::string_view line) {
    return upper(line.substr(0, std::min(line.find_first_of(";:"), line.size())));
}

// Properties whose value is text (or a URI), so that a placeholder reads as a value of theirs, and
// that no edit looks for by value.
bool holdsText(const std::string& name) {
    static constexpr std::array<std::string_view, 9> text{"SUMMARY",    "DESCRIPTION", "LOCATION", "COMMENT", "CONTACT",
                                                          "CATEGORIES", "RESOURCES",   "URL",      "TZNAME"};
    return name.starts_with("X-") || std::find(text.begin(), text.end(), name) != text.end();
}

// A text libical wrote, unfolded, without its line ending.
std::string unfoldedLibical(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\r\n") {
            if (i + 2 < text.size() && (text[i + 2] == ' ' || text[i + 2] == '\t')) {
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        result.push_back(text[i]);
    }
    return result;
}

// A content line folded to 75 octets a line, never inside a character.
std::string folded(std::string_view line) {
    std::string result;
    std::size_t limit = 75;
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0U) == 0x80U) {
            --cut;
        }
        result.append(line.substr(0, cut)).append("\r\n ");
        line.remove_prefix(cut);
        limit = 74;
    }
    return result.append(line).append("\r\n");
}

} // namespace

OriginalText::OriginalText(std::string original) {
    placeholder_ = "vantor-empty-value";
    while (original.find(placeholder_) != std::string::npos) {
        placeholder_ += "-x";
    }
    const std::size_t firstEnd = original.find('\n');
    crlf_ = firstEnd == std::string::npos || (firstEnd > 0 && original[firstEnd - 1] == '\r');

    struct Frame {
        std::optional<std::size_t> component;
        std::unordered_map<std::string, int> counts;
    };
    std::vector<Frame> stack(1);
    for (LogicalLine& logical : logicalLines(original)) {
        Line line{std::move(logical.raw), std::move(logical.unfolded), {}, {}};
        line.name = nameOf(line.unfolded);
        std::string parseRaw = line.raw;
        if (line.unfolded.size() > maxLineBytes) {
            // libical reads the line cut (see LongLines.h); the writer puts it back whole where
            // libical writes what it read.
            line.unfolded = cutLine(line.unfolded);
            parseRaw = line.unfolded + (crlf_ ? "\r\n" : "\n");
        }
        const std::size_t value = valueStart(line.unfolded);
        if (value == line.unfolded.size() && holdsText(line.name)) {
            line.unfolded += placeholder_;
            std::size_t ending = parseRaw.size();
            while (ending > 0 && (parseRaw[ending - 1] == '\n' || parseRaw[ending - 1] == '\r')) {
                --ending;
            }
            parseRaw.insert(ending, placeholder_);
        }
        parseable_ += parseRaw;
        const std::size_t index = lines_.size();
        if (line.name == "BEGIN" && value != std::string_view::npos) {
            std::string name = upper(std::string_view(line.unfolded).substr(value));
            const int ordinal = stack.back().counts[name]++;
            placed_.emplace(std::tuple(stack.back().component, name, ordinal), components_.size());
            stack.push_back(Frame{components_.size(), {}});
            components_.push_back(Component{std::move(name), index, index, {}, {}});
            depth_ = std::max(depth_, stack.size() - 1);
        } else if (line.name == "END") {
            if (stack.size() > 1) {
                components_[*stack.back().component].end = index;
                stack.pop_back();
            }
        } else if (stack.size() > 1) {
            components_[*stack.back().component].properties.push_back(index);
        }
        lines_.push_back(std::move(line));
    }
}

const std::vector<std::string>* OriginalText::normalized(Line& line, const std::string& componentName) {
    if (!line.normalized) {
        std::optional<std::vector<std::string>> result;
        const std::string wrapped =
            "BEGIN:" + componentName + "\r\n" + line.unfolded + "\r\nEND:" + componentName + "\r\n";
        if (const ComponentPtr parsed = parseComponent(wrapped)) {
            result.emplace();
            for (icalproperty* property = icalcomponent_get_first_property(parsed.get(), ICAL_ANY_PROPERTY);
                 property != nullptr; property = icalcomponent_get_next_property(parsed.get(), ICAL_ANY_PROPERTY)) {
                if (icalproperty_isa(property) == ICAL_XLICERROR_PROPERTY && line.name != "X-LIC-ERROR") {
                    result.reset();
                    break;
                }
                char* text = icalproperty_as_ical_string_r(property);
                result->push_back(unfoldedLibical(text == nullptr ? "" : text));
                icalmemory_free_buffer(text);
            }
            if (result && result->empty()) {
                result.reset();
            }
        }
        line.normalized = std::move(result);
    }
    return *line.normalized ? &**line.normalized : nullptr;
}

const std::unordered_map<std::string, std::vector<std::size_t>>& OriginalText::byFirstLine(Component& component) {
    if (!component.byFirstLine) {
        component.byFirstLine.emplace();
        for (const std::size_t index : component.properties) {
            if (const auto* written = normalized(lines_[index], component.name)) {
                (*component.byFirstLine)[written->front()].push_back(index);
            }
        }
    }
    return *component.byFirstLine;
}

std::optional<std::size_t> OriginalText::componentIndex(std::optional<std::size_t> parent, const std::string& name,
                                                        int ordinal) const {
    const auto found = placed_.find(std::tuple(parent, name, ordinal));
    return found == placed_.end() ? std::nullopt : std::optional(found->second);
}

std::string OriginalText::libicalLine(const std::string& raw, const std::string& unfolded) const {
    std::string line = raw;
    if (unfolded.ends_with(":" + placeholder_)) {
        line = folded(std::string_view(unfolded).substr(0, unfolded.size() - placeholder_.size()));
    }
    if (!crlf_) {
        std::string plain;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (!(line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n')) {
                plain.push_back(line[i]);
            }
        }
        line = std::move(plain);
    }
    return line;
}

std::string OriginalText::write(icalcomponent* edited) {
    const std::vector<LogicalLine> written = logicalLines(serialize(edited));
    struct Frame {
        std::optional<std::size_t> original; // the same component in the original
        std::optional<std::size_t> sibling;  // for a new one, an original one whose lines it may copy
        std::unordered_map<std::string, int> counts;
    };
    std::vector<Frame> stack(1);
    std::vector<bool> taken(lines_.size(), false);
    std::string result;
    // The original's last line may lack its line ending; a line after it needs one.
    const auto append = [&result, this](const std::string& text) {
        if (!result.empty() && result.back() != '\n') {
            result += crlf_ ? "\r\n" : "\n";
        }
        result += text;
    };
    for (std::size_t i = 0; i < written.size();) {
        const LogicalLine& line = written[i];
        const std::string name = nameOf(line.unfolded);
        if (name == "BEGIN" || name == "END") {
            const std::size_t value = std::min(valueStart(line.unfolded), line.unfolded.size());
            if (name == "BEGIN") {
                const std::string component = upper(std::string_view(line.unfolded).substr(value));
                Frame& parent = stack.back();
                const int ordinal = parent.counts[component]++;
                Frame frame;
                if (stack.size() == 1 || parent.original) {
                    frame.original = componentIndex(parent.original, component, ordinal);
                    if (!frame.original) {
                        frame.sibling = componentIndex(parent.original, component, 0);
                    }
                } else if (parent.sibling) {
                    frame.sibling = componentIndex(parent.sibling, component, ordinal);
                    if (!frame.sibling) {
                        frame.sibling = componentIndex(parent.sibling, component, 0);
                    }
                }
                stack.push_back(std::move(frame));
            }
            const Component* original = stack.back().original ? &components_[*stack.back().original] : nullptr;
            const std::size_t at = original == nullptr ? 0 : name == "BEGIN" ? original->begin : original->end;
            const bool keep = original != nullptr && (name == "BEGIN" || original->end != original->begin) &&
                              upper(lines_[at].unfolded) == upper(line.unfolded);
            append(keep ? lines_[at].raw : libicalLine(line.raw, line.unfolded));
            if (name == "END" && stack.size() > 1) {
                stack.pop_back();
            }
            ++i;
            continue;
        }
        const Frame& frame = stack.back();
        const std::optional<std::size_t> sourceIndex = frame.original ? frame.original : frame.sibling;
        Component* source = sourceIndex ? &components_[*sourceIndex] : nullptr;
        std::size_t matched = 0;
        if (source != nullptr) {
            const auto& index = byFirstLine(*source);
            if (const auto candidates = index.find(line.unfolded); candidates != index.end()) {
                for (const std::size_t candidate : candidates->second) {
                    if (frame.original && taken[candidate]) {
                        continue;
                    }
                    const std::vector<std::string>& expected = **lines_[candidate].normalized;
                    const bool same =
                        i + expected.size() <= written.size() &&
                        std::equal(expected.begin(), expected.end(), written.begin() + static_cast<std::ptrdiff_t>(i),
                                   [](const std::string& a, const LogicalLine& b) { return a == b.unfolded; });
                    if (same) {
                        append(lines_[candidate].raw);
                        taken[candidate] = frame.original.has_value();
                        matched = expected.size();
                        break;
                    }
                }
            }
        }
        if (matched > 0) {
            i += matched;
            continue;
        }
        if (name != "X-LIC-ERROR") {
            append(libicalLine(line.raw, line.unfolded));
        }
        ++i;
    }
    return result;
}

} // namespace vantor::store
