#include "shell/app/AboutTab.h"

#include "core/update/BuildInfo.h"
#include "platform/rx/qt/MainScheduler.h"
#include "platform/update/FreedesktopNotifications.h"
#include "platform/update/HttpsFetcher.h"

namespace vantor {

std::unique_ptr<AboutViewController> makeAboutTab(SettingsStore& settings,
                                                  std::shared_ptr<WorkspaceServiceProviding> workspace) {
    const rx::SchedulerPtr scheduler = rx::MainScheduler::instance();
    auto checker = UpdateChecker::create(buildInfo::appVersion(), settings, std::make_shared<HttpsFetcher>(scheduler),
                                         std::make_shared<FreedesktopNotifications>(QStringLiteral("Vantor Calendar")),
                                         workspace, scheduler);
    return std::make_unique<AboutViewController>(std::move(checker), std::move(workspace));
}

} // namespace vantor
