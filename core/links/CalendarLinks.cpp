#include "core/links/CalendarLinks.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/links/MeetingServices.h"

namespace vantor {
namespace {

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view schemeOf(std::string_view appScheme) { return appScheme.substr(0, appScheme.find(':')); }

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = asciiLower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A field name of a mail link's query, its escapes decoded, in lower case.
std::string fieldName(std::string_view field) {
    const std::string_view name = field.substr(0, field.find('='));
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size() && hexValue(name[i + 1]) >= 0 && hexValue(name[i + 2]) >= 0) {
            out += asciiLower(static_cast<char>(hexValue(name[i + 1]) * 16 + hexValue(name[i + 2])));
            i += 2;
        } else {
            out += asciiLower(name[i]);
        }
    }
    return out;
}

// A mail link without the fields that ask the mail program to attach a file ("attach",
// "attachment" and the like): a link from calendar data must not send the user's files.
// None when what is left is no URL.
std::optional<Url> withoutAttachments(const Url& link) {
    const std::string_view text = link.absoluteString();
    const std::size_t queryStart = text.find('?');
    if (!equalIgnoringAsciiCase(link.scheme(), "mailto") || queryStart == std::string_view::npos) {
        return link;
    }
    const std::size_t queryEnd = std::min(text.find('#', queryStart), text.size());
    std::string kept;
    for (std::size_t begin = queryStart + 1; begin <= queryEnd;) {
        const std::size_t end = std::min(text.find('&', begin), queryEnd);
        const std::string_view field = text.substr(begin, end - begin);
        if (!field.empty() && !fieldName(field).starts_with("attach")) {
            kept += kept.empty() ? "?" : "&";
            kept += field;
        }
        begin = end + 1;
    }
    const std::string rebuilt = std::string(text.substr(0, queryStart)) + kept + std::string(text.substr(queryEnd));
    return Url::parse(rebuilt);
}

} // namespace

bool isOpenableCalendarLink(const Url& link) {
    const std::array<std::string_view, 5> allowed{"http", "https", "mailto", schemeOf(meeting::zoomAppScheme),
                                                  schemeOf(meeting::teamsAppScheme)};
    const std::string_view scheme = link.scheme();
    return std::any_of(allowed.begin(), allowed.end(),
                       [scheme](std::string_view name) { return equalIgnoringAsciiCase(scheme, name); });
}

bool openCalendarLink(WorkspaceServiceProviding& workspace, const Url& link) {
    if (!isOpenableCalendarLink(link)) {
        return false;
    }
    const std::optional<Url> safe = withoutAttachments(link);
    return safe && workspace.open(*safe);
}

} // namespace vantor
