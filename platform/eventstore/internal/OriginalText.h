#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/eventstore/internal/Ical.h"

namespace vantor::store {

// The text of a calendar object as it was read, for writing the object back after an edit with
// every content line the edit left alone exactly as it was.
//
// libical writes what it parsed in its own way: it drops escapes it does not need, writes
// numbers with six decimals, folds at its own width, splits lists into one line per value and
// drops a line with an empty value. The writer therefore takes each line from the original
// whenever libical would write that line, read on its own, the way it writes the edited
// object there; only the lines the edit made or changed are libical's.
class OriginalText {
public:
    explicit OriginalText(std::string original);

    // The text for libical to parse: the original with a placeholder in each empty text value,
    // which libical would otherwise drop together with its line, and each line longer than
    // maxLineBytes cut (see LongLines.h), which is written back whole.
    const std::string& parseable() const { return parseable_; }

    // Whether a text value read from `parseable()` stands for an empty value.
    bool isEmptyValue(const std::string& value) const { return value == placeholder_; }

    // How deeply its components nest: 2 for a VCALENDAR that holds a VEVENT.
    std::size_t depth() const { return depth_; }

    // The text of `edited`, an object parsed from `parseable()` and then changed. Lines that
    // libical could not read are never taken over (the edit did not see them), and neither are
    // libical's own X-LIC-ERROR notes.
    std::string write(icalcomponent* edited);

private:
    struct Line {
        std::string raw;      // as in the original, folds and line ending included
        std::string unfolded; // as libical reads it (placeholder included), no line ending
        std::string name;     // upper case
        // What libical writes for the line on its own, one entry a property; none when it
        // cannot read it. Filled on first use.
        std::optional<std::optional<std::vector<std::string>>> normalized;
    };
    struct Component {
        std::string name;
        std::size_t begin = 0; // its BEGIN line
        std::size_t end = 0;   // its END line, or `begin` while unclosed
        std::vector<std::size_t> properties;
        // Its properties by the first line libical writes for them, filled on first use.
        std::optional<std::unordered_map<std::string, std::vector<std::size_t>>> byFirstLine;
    };

    const std::vector<std::string>* normalized(Line& line, const std::string& componentName);
    const std::unordered_map<std::string, std::vector<std::size_t>>& byFirstLine(Component& component);
    // The original component that stands as the `ordinal`th of its name in `parent` (none for
    // the top level).
    std::optional<std::size_t> componentIndex(std::optional<std::size_t> parent, const std::string& name,
                                              int ordinal) const;
    std::string libicalLine(const std::string& raw, const std::string& unfolded) const;

    std::string parseable_;
    std::string placeholder_;
    bool crlf_ = true;
    std::size_t depth_ = 0;
    std::vector<Line> lines_;
    std::vector<Component> components_;
    // Each component's index by where it stands: its parent's index (none at the top level),
    // its name and how many of that name come before it there.
    std::map<std::tuple<std::optional<std::size_t>, std::string, int>, std::size_t> placed_;
};

} // namespace vantor::store
