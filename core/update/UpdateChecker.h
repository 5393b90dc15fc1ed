#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/services/WorkspaceServiceProviding.h"
#include "core/update/UpdateFetching.h"
#include "core/update/UserNotifying.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/Scheduler.h"
#include "platform/settingsstore/SettingsStore.h"

namespace vantor {

// The update check's settings: their keys and their defaults when unset. The name last
// announced (or the running version's once the service reported it), and the https
// addresses of the update service and of the release page. The service has no default:
// with no address set nothing is asked.
namespace updateSetting {
inline constexpr std::string_view lastCheckedVersion = "last_checked_version";
inline constexpr std::string_view serviceAddress = "update_service_address";
inline constexpr std::string_view releasePageAddress = "release_page_address";

inline constexpr std::string_view defaultReleasePageAddress = "https://quorvane.com/vantorcalendar/latest";
} // namespace updateSetting

// The product's web page.
inline constexpr std::string_view productWebPage = "https://quorvane.com/vantorcalendar";

// Asks the maker's update service for the latest version's name, once when notifications
// are authorised and then every hour, and announces a name that differs from the running
// version's once: through the new-version button's title and a user notification whose
// click opens the release page.
//
// Everything runs on one thread, the one with the event loop that the fetcher, the
// notifications and the scheduler call back on (the main thread in the program). At most
// one check is in flight; an hourly round that comes while one is skipped.
class UpdateChecker final : public std::enable_shared_from_this<UpdateChecker> {
public:
    using Console = std::function<void(const std::string& line)>;
    static constexpr std::chrono::seconds checkInterval{3600};

    // `settings` must outlive the checker. `console` receives one line per failed check.
    static std::shared_ptr<UpdateChecker> create(std::string appVersion, SettingsStore& settings,
                                                 std::shared_ptr<UpdateFetching> fetcher,
                                                 std::shared_ptr<UserNotifying> notifications,
                                                 std::shared_ptr<WorkspaceServiceProviding> workspace,
                                                 rx::SchedulerPtr scheduler, Console console = printLine);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // Asks for authorisation to notify; when granted, checks at once and, once that check
    // has finished, every `checkInterval` for as long as the checker lives. Once only.
    void start();
    // One check now, unless one is in flight or no service address is set; true when it started.
    bool checkForUpdates();
    // Opens the release page through the workspace.
    void openReleasePage();

    const std::string& appVersion() const { return appVersion_; }
    // The new-version button's title from the stored name, or none when the button is
    // hidden (nothing stored, or the running version's name).
    std::optional<std::string> storedButtonTitle() const;
    // The button's changes made by checks: a title to show, or none to hide it.
    rx::Observable<std::optional<std::string>> buttonTitleChanges() const { return buttonTitle_.asObservable(); }
    bool isChecking() const { return checking_; }

    static void printLine(const std::string& line);

private:
    UpdateChecker(std::string appVersion, SettingsStore& settings, std::shared_ptr<UpdateFetching> fetcher,
                  std::shared_ptr<UserNotifying> notifications, std::shared_ptr<WorkspaceServiceProviding> workspace,
                  rx::SchedulerPtr scheduler, Console console);

    void handleAuthorization(bool granted);
    void scheduleUpdateChecks();
    void handleFetch(const FetchResult& result);
    void announce(const std::string& latestName);
    void remember(const std::string& latestName);
    std::string setting(std::string_view key, std::string_view fallback) const;

    const std::string appVersion_;
    SettingsStore& settings_;
    const std::shared_ptr<UpdateFetching> fetcher_;
    const std::shared_ptr<UserNotifying> notifications_;
    const std::shared_ptr<WorkspaceServiceProviding> workspace_;
    const rx::SchedulerPtr scheduler_;
    const Console console_;
    rx::PublishSubject<std::optional<std::string>> buttonTitle_;
    rx::Disposable timer_;
    bool started_ = false;
    bool checking_ = false;
};

} // namespace vantor
