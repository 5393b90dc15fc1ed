#pragma once

#include <memory>

#include "core/services/CommandRunning.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "platform/desktop/XdgMimeApps.h"

namespace vantor {

// The desktop's workspace: the application for a URL is the scheme's handler in the
// desktop's MIME application lists, given as the file URL of its desktop entry; opening
// hands a URL to xdg-open, and opening such a desktop entry starts its application.
class Workspace final : public WorkspaceServiceProviding {
public:
    Workspace(XdgDirectories dirs, std::shared_ptr<CommandRunning> runner);

    // Reads a few small files and runs nothing, so it may be asked on the main thread.
    std::optional<Url> urlForApplication(const Url& url) const override;
    // Starts the opener or the application without waiting for it; true when it started.
    bool open(const Url& url) override;

private:
    bool launch(const std::filesystem::path& entry);

    XdgMimeApps mimeApps_;
    std::shared_ptr<CommandRunning> runner_;
};

} // namespace vantor
