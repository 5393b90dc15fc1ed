#pragma once

#include <QString>
#include <string_view>

namespace vantor::controls {

// What a view shows of a text that came from a calendar file, whose writer may be anyone:
// - without the bidirectional embedding, override and isolate controls (U+202A to U+202E,
//   U+2066 to U+2069), which would let a title reverse what follows it, so that
//   "Invoice\u202Efdp.exe" reads "Invoice exe.pdf";
// - at most `maximumCharacters` characters (UTF-16 units, never splitting a pair), the rest
//   replaced by an ellipsis: a view lays out no more than it can show, and a text of a
//   hundred thousand characters would take seconds to lay out.
// `displayLine` also puts a space for every line break, for one-line and wrapping titles,
// whose words a bare break would join; `displayText` keeps the breaks.
QString displayLine(std::string_view utf8, int maximumCharacters);
QString displayText(std::string_view utf8, int maximumCharacters);

// How much of a text the views lay out: a list row's title, a line of the details popover
// (which scrolls), and a one-line name, each far more than fits where it is shown.
inline constexpr int rowTitleCharacters = 500;
inline constexpr int detailsTextCharacters = 2'000;
inline constexpr int nameCharacters = 300;

} // namespace vantor::controls
