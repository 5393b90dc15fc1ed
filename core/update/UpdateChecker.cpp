#include "core/update/UpdateChecker.h"

#include <utility>

#include "core/text/LocalizedTexts.h"
#include "core/update/UpdateAnswer.h"
#include "platform/log/Log.h"

namespace vantor {

std::shared_ptr<UpdateChecker> UpdateChecker::create(std::string appVersion, SettingsStore& settings,
                                                     std::shared_ptr<UpdateFetching> fetcher,
                                                     std::shared_ptr<UserNotifying> notifications,
                                                     std::shared_ptr<WorkspaceServiceProviding> workspace,
                                                     rx::SchedulerPtr scheduler, Console console) {
    std::shared_ptr<UpdateChecker> checker(new UpdateChecker(std::move(appVersion), settings, std::move(fetcher),
                                                             std::move(notifications), std::move(workspace),
                                                             std::move(scheduler), std::move(console)));
    checker->notifications_->setResponseHandler([weak = std::weak_ptr(checker)] {
        if (const auto self = weak.lock()) {
            self->openReleasePage();
        }
    });
    return checker;
}

UpdateChecker::UpdateChecker(std::string appVersion, SettingsStore& settings, std::shared_ptr<UpdateFetching> fetcher,
                             std::shared_ptr<UserNotifying> notifications,
                             std::shared_ptr<WorkspaceServiceProviding> workspace, rx::SchedulerPtr scheduler,
                             Console console) :
      appVersion_(std::move(appVersion)),
      settings_(settings), fetcher_(std::move(fetcher)), notifications_(std::move(notifications)),
      workspace_(std::move(workspace)), scheduler_(std::move(scheduler)), console_(std::move(console)) {}

UpdateChecker::~UpdateChecker() { timer_.dispose(); }

void UpdateChecker::printLine(const std::string& line) { log::warning(line); }

void UpdateChecker::start() {
    if (std::exchange(started_, true)) {
        return;
    }
    notifications_->requestAuthorization([weak = weak_from_this()](bool granted) {
        if (const auto self = weak.lock()) {
            self->handleAuthorization(granted);
        }
    });
}

void UpdateChecker::handleAuthorization(bool granted) {
    if (!granted) {
        return;
    }
    checkForUpdates();
}

void UpdateChecker::scheduleUpdateChecks() {
    timer_ = scheduler_->schedulePeriodic(checkInterval, checkInterval, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->checkForUpdates(); // skipped while the previous check is still in flight
        }
    });
}

bool UpdateChecker::checkForUpdates() {
    if (checking_) {
        return false;
    }
    const std::optional<std::string> address = settings_.text(updateSetting::serviceAddress);
    if (!address || address->empty()) {
        // Nothing to ask; the hourly round looks again, for an address set meanwhile.
        if (started_ && timer_.isDisposed()) {
            scheduleUpdateChecks();
        }
        return false;
    }
    checking_ = true;
    fetcher_->fetch(*address, [weak = weak_from_this()](const FetchResult& result) {
        if (const auto self = weak.lock()) {
            self->handleFetch(result);
        }
    });
    return true;
}

void UpdateChecker::handleFetch(const FetchResult& result) {
    checking_ = false;
    if (started_ && timer_.isDisposed()) {
        scheduleUpdateChecks(); // the first hourly round counts from the end of the first check
    }
    if (const auto* failure = std::get_if<FetchFailure>(&result)) {
        console_("Update check failed: " + failure->message);
        return;
    }
    const UpdateAnswer answer = readUpdateAnswer(std::get<std::string>(result));
    if (answer.error) {
        console_("Update check failed: " + *answer.error);
        return;
    }
    if (!answer.latestName) {
        return;
    }
    const std::string& latestName = *answer.latestName;
    if (latestName == appVersion_) {
        buttonTitle_.onNext(std::nullopt);
        remember(latestName);
        return;
    }
    if (settings_.text(updateSetting::lastCheckedVersion) == latestName) {
        return; // announced already
    }
    announce(latestName);
}

void UpdateChecker::announce(const std::string& latestName) {
    const std::string title = texts::newVersion(latestName);
    buttonTitle_.onNext(title);
    notifications_->add(title, [weak = weak_from_this(), latestName](const std::optional<std::string>& error) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        if (error) {
            self->console_("The new-version notification was not shown: " + *error);
            return;
        }
        self->remember(latestName);
    });
}

void UpdateChecker::remember(const std::string& latestName) {
    try {
        settings_.set(updateSetting::lastCheckedVersion, SettingValue(latestName));
    } catch (const std::exception& error) {
        console_(std::string("The checked version was not stored: ") + error.what());
    }
}

void UpdateChecker::openReleasePage() {
    const std::string address = setting(updateSetting::releasePageAddress, updateSetting::defaultReleasePageAddress);
    const auto url = Url::parse(address);
    if (!url || url->scheme() != "https" || !workspace_->open(*url)) {
        console_("The release page could not be opened: " + address);
    }
}

std::optional<std::string> UpdateChecker::storedButtonTitle() const {
    const auto stored = settings_.text(updateSetting::lastCheckedVersion);
    // The file may have been edited by hand: only a version name makes a title.
    if (!stored || *stored == appVersion_ || !isVersionName(*stored)) {
        return std::nullopt;
    }
    return texts::newVersion(*stored);
}

std::string UpdateChecker::setting(std::string_view key, std::string_view fallback) const {
    return settings_.text(key).value_or(std::string(fallback));
}

} // namespace vantor
