#pragma once

#include "core/model/Url.h"
#include "core/services/WorkspaceServiceProviding.h"

namespace vantor {

// Links that come from calendar data (an item's URL, a link found in its notes or location,
// a meeting link) are written by whoever sent the invitation. Only web pages, mail and the
// meeting services' own applications are opened from them; every other scheme (file, smb,
// ssh, custom handlers) is shown as text and never handed to the desktop.

// Whether the link's scheme is one of "http", "https", "mailto", "zoommtg" and "msteams",
// in any case.
bool isOpenableCalendarLink(const Url& link);

// The one way to open a link from calendar data: hands an openable link to the workspace
// and tells whether it opened; false, and nothing opened, for any other link. A mail link
// goes without the query fields that would attach a file ("attach", "attachment").
bool openCalendarLink(WorkspaceServiceProviding& workspace, const Url& link);

} // namespace vantor
