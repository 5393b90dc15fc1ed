#include "core/links/CalendarLinks.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/links/MeetingServices.h"

namespace vantor {
namespace {

std::string_view schemeOf(std::string_view appScheme) { return appScheme.substr(0, appScheme.find(':')); }

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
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
    return isOpenableCalendarLink(link) && workspace.open(link);
}

} // namespace vantor
