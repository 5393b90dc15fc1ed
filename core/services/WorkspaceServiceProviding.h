#pragma once

#include <optional>
#include <string_view>

#include "core/model/Url.h"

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
};

// Whether any application opens the URL given as text; false for text that is no URL.
bool canOpen(const WorkspaceServiceProviding& workspace, std::string_view text);

} // namespace vantor
