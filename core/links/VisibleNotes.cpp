#include "core/links/VisibleNotes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/links/CalendarLinks.h"
#include "core/links/LinkDetector.h"

namespace vantor {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The offset of `what` (lower case) in `text` from `from`, ignoring ASCII case; npos when none.
std::size_t findIgnoringCase(std::string_view text, std::string_view what, std::size_t from) {
    for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
        if (std::equal(what.begin(), what.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                       [](char w, char t) { return w == lower(t); })) {
            return at;
        }
    }
    return std::string_view::npos;
}

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the character reference at `at` (which holds "&") into `out`; the offset after it.
// An unknown or unfinished reference is the "&" itself.
std::size_t decodeReference(std::string_view html, std::size_t at, std::string& out) {
    static constexpr std::array<std::pair<std::string_view, char>, 6> named{
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}}};
    const std::size_t end = html.find(';', at);
    if (end == std::string_view::npos || end - at > 12) {
        out += '&';
        return at + 1;
    }
    const std::string_view name = html.substr(at + 1, end - at - 1);
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = lower(name[1]) == 'x';
        std::uint32_t value = 0;
        const std::string_view digits = name.substr(hex ? 2 : 1);
        for (const char d : digits) {
            const int v = d >= '0' && d <= '9'                        ? d - '0'
                          : hex && lower(d) >= 'a' && lower(d) <= 'f' ? lower(d) - 'a' + 10
                                                                      : -1;
            if (v < 0 || value > 0x10FFFF) {
                out += '&';
                return at + 1;
            }
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
        }
        if (!digits.empty()) {
            appendUtf8(out, value);
            return end + 1;
        }
    }
    for (const auto& [entity, c] : named) {
        if (name.size() == entity.size() &&
            std::equal(name.begin(), name.end(), entity.begin(), [](char a, char b) { return lower(a) == b; })) {
            out += c;
            return end + 1;
        }
    }
    out += '&';
    return at + 1;
}

std::string decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '&') {
            i = decodeReference(text, i, out);
        } else {
            out += text[i++];
        }
    }
    return out;
}

struct Tag {
    std::string name; // lower case
    bool closing = false;
    std::optional<std::string> href; // decoded
    std::size_t end = 0;             // the offset after its ">"
};

// The tag that starts at the "<" at `at`, its name possibly empty; none when it has no end,
// so that nothing after it is taken for shown text.
std::optional<Tag> readTag(std::string_view html, std::size_t at) {
    Tag tag;
    std::size_t i = at + 1;
    if (html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    while (i < html.size() && (isAsciiLetter(html[i]) || (html[i] >= '0' && html[i] <= '9'))) {
        tag.name += lower(html[i++]);
    }
    while (i < html.size()) {
        while (i < html.size() && (isSpace(html[i]) || html[i] == '/')) {
            ++i;
        }
        if (i >= html.size()) {
            break;
        }
        if (html[i] == '>') {
            tag.end = i + 1;
            return tag;
        }
        std::string attribute;
        while (i < html.size() && !isSpace(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') {
            attribute += lower(html[i++]);
        }
        while (i < html.size() && isSpace(html[i])) {
            ++i;
        }
        if (i >= html.size() || html[i] != '=') {
            continue;
        }
        ++i;
        while (i < html.size() && isSpace(html[i])) {
            ++i;
        }
        std::string_view value;
        if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
            const std::size_t close = html.find(html[i], i + 1);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            value = html.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const std::size_t begin = i;
            while (i < html.size() && !isSpace(html[i]) && html[i] != '>') {
                ++i;
            }
            value = html.substr(begin, i - begin);
        }
        if (attribute == "href" && !tag.href) {
            tag.href = decoded(value); // as written: the view opens no target with blanks around it
        }
    }
    return std::nullopt;
}

bool isBlock(const std::string& name) {
    static constexpr std::array<std::string_view, 28> blocks{
        "address", "blockquote", "body",  "br",    "caption", "center", "dd", "div",  "dl", "dt",
        "h1",      "h2",         "h3",    "h4",    "h5",      "h6",     "hr", "html", "li", "ol",
        "p",       "pre",        "table", "tbody", "td",      "th",     "tr", "ul"};
    return std::find(blocks.begin(), blocks.end(), name) != blocks.end();
}

// Elements whose content HTML does not show.
bool isHidden(const std::string& name) {
    return name == "head" || name == "title" || name == "style" || name == "script";
}

struct ShownHtml {
    std::string text;                                       // what is shown, entities decoded
    std::vector<std::pair<std::size_t, std::string>> hrefs; // each link target, at its offset in `text`
};

// What HTML shows of `html`. As text to read (`asText`), blocks and the line breaks of the
// notes, which the details keep, end lines and images leave nothing; for finding links,
// blocks and line breaks are spaces and an image is an object replacement character.
ShownHtml shownHtml(std::string_view html, bool asText = false) {
    ShownHtml shown;
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '&') {
            i = decodeReference(html, i, shown.text);
            continue;
        }
        if (c != '<' || i + 1 >= html.size()) {
            shown.text += c == '\n' && !asText ? ' ' : c;
            ++i;
            continue;
        }
        const char next = html[i + 1];
        if (html.substr(i, 4) == "<!--") {
            const std::size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        if (next == '!' || next == '?') {
            const std::size_t end = html.find('>', i);
            i = end == std::string_view::npos ? html.size() : end + 1;
            continue;
        }
        // Any other "<" starts a tag, as the view's HTML reader takes it ("I <3 it" hides "3 it").
        const std::optional<Tag> tag = readTag(html, i);
        if (!tag) {
            break;
        }
        i = tag->end;
        if (!tag->closing && isHidden(tag->name)) {
            // Up to its end tag; the head also ends where the body starts.
            std::size_t end = findIgnoringCase(html, "</" + tag->name, i);
            if (tag->name == "head") {
                end = std::min(end, findIgnoringCase(html, "<body", i));
            }
            if (end == std::string_view::npos) {
                break;
            }
            i = end;
            continue;
        }
        if (tag->name == "img") {
            if (!asText) {
                shown.text += "\xEF\xBF\xBC"; // the object replacement character in its place
            }
        } else if (tag->name == "a" && !tag->closing && tag->href) {
            shown.hrefs.emplace_back(shown.text.size(), *tag->href);
        } else if (isBlock(tag->name)) {
            shown.text += asText ? '\n' : ' ';
        }
    }
    return shown;
}

// Whether the text at a "<" starts markup as mail programs tell it: a comment, a document type,
// or a start or end tag of an element of HTML's own followed by a blank, "/" or ">". Other angle
// brackets ("a < b > c", "<https://...>", "<Ctrl>") are text.
bool startsMarkup(std::string_view text) {
    if (text.starts_with("<!--") || findIgnoringCase(text.substr(0, 9), "<!doctype", 0) == 0) {
        return true;
    }
    static constexpr auto elements = std::to_array<std::string_view>(
        {"a",        "abbr",   "address",    "area",   "article",  "aside",   "b",       "base",   "bdi",
         "bdo",      "big",    "blockquote", "body",   "br",       "button",  "caption", "center", "cite",
         "code",     "col",    "colgroup",   "dd",     "del",      "details", "dfn",     "div",    "dl",
         "dt",       "em",     "font",       "footer", "form",     "h1",      "h2",      "h3",     "h4",
         "h5",       "h6",     "head",       "header", "hr",       "html",    "i",       "img",    "input",
         "ins",      "kbd",    "label",      "li",     "link",     "main",    "mark",    "meta",   "nav",
         "noscript", "ol",     "option",     "p",      "pre",      "q",       "s",       "samp",   "script",
         "section",  "select", "small",      "span",   "strike",   "strong",  "style",   "sub",    "summary",
         "sup",      "table",  "tbody",      "td",     "textarea", "tfoot",   "th",      "thead",  "title",
         "tr",       "tt",     "u",          "ul",     "var",      "wbr"});
    std::size_t i = 1;
    if (i < text.size() && text[i] == '/') {
        ++i;
    }
    std::string name;
    while (i < text.size() && (isAsciiLetter(text[i]) || (text[i] >= '0' && text[i] <= '9'))) {
        name += lower(text[i++]);
    }
    if (i >= text.size() || !(isSpace(text[i]) || text[i] == '/' || text[i] == '>')) {
        return false;
    }
    return std::find(elements.begin(), elements.end(), name) != elements.end();
}

} // namespace

std::string_view shownNotes(std::string_view notes) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < notes.size();) {
        const auto lead = static_cast<unsigned char>(notes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::size_t width = length == 4 ? 2 : 1;
        if (units + width > maximumNotesLength) {
            return notes.substr(0, i);
        }
        units += width;
        i += length;
    }
    return notes;
}

bool notesAreHtml(std::string_view shown) {
    for (std::size_t at = shown.find('<'); at != std::string_view::npos; at = shown.find('<', at + 1)) {
        if (startsMarkup(shown.substr(at))) {
            return true;
        }
    }
    return false;
}

std::string notesAsText(std::string_view notes) {
    const std::string_view shown = shownNotes(notes);
    if (!notesAreHtml(shown)) {
        return std::string(shown);
    }
    return shownHtml(shown, true).text;
}

std::vector<Url> linksInShownNotes(std::string_view notes) {
    const std::string_view shown = shownNotes(notes);
    std::vector<Url> urls;
    if (!notesAreHtml(shown)) {
        for (DetectedLink& found : detectLinks(shown)) {
            urls.push_back(std::move(found.url));
        }
        return urls;
    }
    const ShownHtml html = shownHtml(shown);
    std::vector<std::pair<std::size_t, Url>> found; // by offset; a link target before the text it covers
    for (const auto& [offset, href] : html.hrefs) {
        if (auto url = Url::parse(href); url && isOpenableCalendarLink(*url)) {
            found.emplace_back(offset, std::move(*url));
        }
    }
    for (DetectedLink& link : detectLinks(html.text)) {
        found.emplace_back(link.offset, std::move(link.url));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    urls.reserve(found.size());
    for (auto& [offset, url] : found) {
        urls.push_back(std::move(url));
    }
    return urls;
}

} // namespace vantor
