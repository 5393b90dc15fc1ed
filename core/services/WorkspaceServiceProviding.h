#pragma once

#include <optional>
#include <string_view>

#include "core/model/Url.h"
#include "core/services/ApplicationItem.h"

namespace vantor {

// The desktop's workspace as a service: which application opens a URL, and opening one.
// May be called from any thread.
class WorkspaceServiceProviding {
public:
    virtual ~WorkspaceServiceProviding() = default;

    // The location of the application that would open the URL, or none.
    virtual std::optional<Url> urlForApplication(const Url& url) const = 0;
    // Hands the URL to the desktop to open; true when it was opened.
    virtual bool open(const Url& url) = 0;
    // Hands the Calendar or Reminders application's link of a calendar item to the desktop,
    // telling which item it shows; true when it was opened. Plain opening by default.
    virtual bool openItem(const Url& url, const ApplicationItem& item) {
        static_cast<void>(item);
        return open(url);
    }
};

// Whether any application opens the URL given as text; false for text that is no URL.
bool canOpen(const WorkspaceServiceProviding& workspace, std::string_view text);

} // namespace vantor
