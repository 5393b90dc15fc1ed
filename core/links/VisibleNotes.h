#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/Url.h"

namespace vantor {

// An item's notes as the details show them: at most maximumNotesLength UTF-16 units of them,
// the rest cut off; read as HTML when what is shown holds HTML markup, else as text.
inline constexpr std::size_t maximumNotesLength = 20'000;

// The part of the UTF-8 notes that is shown: the longest start of at most maximumNotesLength
// UTF-16 units (a character that would straddle the cut is left out).
std::string_view shownNotes(std::string_view notes);

// Whether the shown notes are read as HTML: they hold markup as mail programs tell it, a tag
// of an element of HTML's own, a comment or a document type. Other angle brackets are text
// ("a < b > c", Outlook's "Join<https://...>").
bool notesAreHtml(std::string_view shown);

// The shown notes as a reader sees their text: HTML notes without their markup (no tags or
// comments, nothing of the head, title, style or script, images left out), their character
// references decoded and each block (a paragraph, a line break, a list item, ...) and each
// line break of the notes on a line of its own; other notes as they are.
std::string notesAsText(std::string_view notes);

// The links a reader of the notes can see, in text order: the links written in the shown
// text, and in HTML notes the targets of the links that the details open (an <a href> with
// an openable scheme). What HTML does not show is never taken: tags and their attributes (an
// image's source), comments, and the head, title, style and script; nor is anything past the cut.
std::vector<Url> linksInShownNotes(std::string_view notes);

} // namespace vantor
