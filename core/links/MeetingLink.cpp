#include "core/links/MeetingLink.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/links/CalendarLinks.h"
#include "core/links/LinkDetector.h"
#include "core/links/MeetingServices.h"
#include "core/links/VisibleNotes.h"

namespace vantor {
namespace {

enum class MeetingService { zoom, teams, meet, hangouts };

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host itself or one of its sub-hosts; host names compare without regard to case.
bool isOnHost(const Url& url, std::string_view serviceHost) {
    const std::string host = lowercase(url.host());
    return host == serviceHost || (host.size() > serviceHost.size() && host.ends_with(serviceHost) &&
                                   host[host.size() - serviceHost.size() - 1] == '.');
}

std::optional<MeetingService> serviceOf(const Url& url) {
    if (isOnHost(url, meeting::zoomHost) && url.path().starts_with(meeting::zoomPathPrefix)) {
        return MeetingService::zoom;
    }
    if (isOnHost(url, meeting::teamsHost) && url.path().starts_with(meeting::teamsPathPrefix)) {
        return MeetingService::teams;
    }
    if (isOnHost(url, meeting::meetHost)) {
        return MeetingService::meet;
    }
    if (isOnHost(url, meeting::hangoutsHost)) {
        return MeetingService::hangouts;
    }
    return std::nullopt;
}

std::string replacingAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::vector<Url> linksIn(const EventModel& event) {
    std::vector<std::string_view> texts;
    if (event.location) {
        texts.push_back(event.location->str());
    }
    if (event.url) {
        texts.push_back(event.url->absoluteString());
    }
    std::vector<Url> urls;
    for (const std::string_view text : texts) {
        for (DetectedLink& found : detectLinks(text)) {
            urls.push_back(std::move(found.url));
        }
    }
    if (event.notes) {
        // Only what the details show of the notes: never an image's source or a link past the cut.
        std::vector<Url> inNotes = linksInShownNotes(event.notes->str());
        urls.insert(urls.end(), std::make_move_iterator(inNotes.begin()), std::make_move_iterator(inNotes.end()));
    }
    return urls;
}

} // namespace

std::optional<Url> meetingLink(const Url& url, const WorkspaceServiceProviding& workspace) {
    if (url.scheme().empty()) {
        return std::nullopt;
    }
    const std::string prefix = std::string(url.scheme()) + "://";
    const std::optional<MeetingService> service = serviceOf(url);
    if (!service) {
        return std::nullopt;
    }
    switch (*service) {
    case MeetingService::meet:
    case MeetingService::hangouts:
        return url;
    case MeetingService::teams:
        if (!canOpen(workspace, meeting::teamsAppScheme)) {
            return url;
        }
        return Url::parse(replacingAll(std::string(url.absoluteString()), prefix, meeting::teamsAppScheme));
    case MeetingService::zoom: {
        if (!canOpen(workspace, meeting::zoomAppScheme)) {
            return url;
        }
        std::string text = replacingAll(std::string(url.absoluteString()), prefix, meeting::zoomAppScheme);
        text = replacingAll(std::move(text), "?", "&");
        return Url::parse(replacingAll(std::move(text), "/j/", "/join?confno="));
    }
    }
    return std::nullopt;
}

std::optional<EventLink> link(const EventModel& event, const WorkspaceServiceProviding& workspace) {
    if (event.type.isBirthday()) {
        return std::nullopt;
    }
    std::vector<Url> urls = linksIn(event);
    // Only a link that opening hands on makes a button: a file or a share (file:, smb:) opens nothing.
    std::erase_if(urls, [](const Url& url) { return !isOpenableCalendarLink(url); });
    for (const Url& url : urls) {
        if (auto meeting = meetingLink(url, workspace)) {
            return EventLink{*meeting, true};
        }
    }
    if (urls.empty()) {
        return std::nullopt;
    }
    return EventLink{urls.front(), false};
}

} // namespace vantor
