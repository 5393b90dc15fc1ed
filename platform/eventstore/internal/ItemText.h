#pragma once

#include <string>

namespace vantor::store {

// The text of an .ics file as libical reads it: UTF-8 without a byte-order mark and without
// NUL bytes (libical takes the text as a C string, so a NUL would end the file there). Files
// in UTF-16 with a byte-order mark (as some Windows programs save them) become UTF-8; NUL
// bytes are dropped. `wasNotText` is set when the bytes look like no text at all (control
// bytes other than line ends and tabs, as in an image or an archive), for the warning.
std::string itemText(const std::string& bytes, bool* wasNotText = nullptr);

// The same without a copy when the bytes are that text already (as nearly every file is):
// `bytes` itself, else the text made in `converted`.
const std::string& itemText(const std::string& bytes, std::string& converted, bool* wasNotText = nullptr);

// The text without the blank lines that stand between the continuation lines of a folded
// property (old Mozilla exports write them), which would end the property there: `text`
// itself when it has none, else the text made in `repaired`.
const std::string& withoutBlankLinesInFolds(const std::string& text, std::string& repaired);

} // namespace vantor::store
