#pragma once

#include <optional>

#include "core/links/EventLink.h"
#include "core/model/EventModel.h"
#include "core/services/WorkspaceServiceProviding.h"

namespace vantor {

// The meeting form of a link: Zoom and Microsoft Teams links in their desktop application's
// scheme when the workspace has that application, Google Meet and Hangouts links as they
// are; none when the link belongs to no meeting service or its rewrite is no URL.
std::optional<Url> meetingLink(const Url& url, const WorkspaceServiceProviding& workspace);

// The link that an item's row and details show: the first meeting link in its location,
// URL and notes (in that order), else the first link of any kind; none for a birthday.
std::optional<EventLink> link(const EventModel& event, const WorkspaceServiceProviding& workspace);

} // namespace vantor
