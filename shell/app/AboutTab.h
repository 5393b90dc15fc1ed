#pragma once

#include <memory>

#include "core/services/WorkspaceServiceProviding.h"
#include "platform/settingsstore/SettingsStore.h"
#include "settings/view/about/AboutViewController.h"

namespace vantor {

// The About tab as the program uses it: the update checker over the https fetcher, the
// session bus's notification server and the main scheduler, made here so that the view
// is handed them. `settings` must outlive the tab.
std::unique_ptr<AboutViewController> makeAboutTab(SettingsStore& settings,
                                                  std::shared_ptr<WorkspaceServiceProviding> workspace);

} // namespace vantor
