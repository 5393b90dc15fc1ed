#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/desktop/AutoLauncher.h"
#include "platform/settingsstore/SettingsStore.h"
#include "settings/model/SettingsViewModel.h"
#include "tests/controls/QtApp.h"
#include "tests/settings/ViewModelFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::testing {

// Runs the event loop's pending work, including deferred deletes and queued calls.
inline void settle() {
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Counts every write of the settings window's keys through the store.
class WriteCounter {
public:
    explicit WriteCounter(const std::shared_ptr<SettingsStore>& store) {
        const UserDefaults declared(store);
        for (const auto& [key, value] : declared.defaults()) {
            const std::string name = key;
            subscriptions_.push_back(store->observe(key, [this, name](const std::optional<SettingValue>&) {
                if (ready_) {
                    written.push_back(name);
                }
            }));
        }
        ready_ = true;
    }
    std::vector<std::string> written;

private:
    bool ready_ = false;
    std::vector<StoreSubscription> subscriptions_;
};

// A settings view model over a fresh settings file in a temporary folder (en_US in Berlin,
// 5 March 2024), for widgets.
class SettingsWindowFixture : public ::testing::Test {
protected:
    SettingsWindowFixture() { vantor::tests::qtApp(); }

    std::unique_ptr<SettingsViewModel> makeViewModel() {
        return std::make_unique<SettingsViewModel>(autoLauncher, dateProvider, UserDefaults(sharedStore),
                                                   notificationCenter);
    }

    test::TemporaryFolder folder;
    std::shared_ptr<SettingsStore> sharedStore = std::make_shared<SettingsStore>(folder.path() / "settings.json");
    SettingsStore& store = *sharedStore;
    UserDefaults defaults{sharedStore};
    std::shared_ptr<AutoLauncher> autoLauncher = std::make_shared<AutoLauncher>(
        folder.path() / "autostart" / "vantor-calendar.desktop", "/usr/bin/vantor-calendar");
    std::shared_ptr<FakeDateProvider> dateProvider =
        std::make_shared<FakeDateProvider>(Calendar::forLocale("en_US", TimeZone{"Europe/Berlin"}), march5());
    NotificationCenter notificationCenter;
    std::unique_ptr<SettingsViewModel> viewModel = makeViewModel();
};

// Saves a rendering of the widget for a person to look at.
inline void saveRender(QWidget& widget, const std::string& name) {
    const std::filesystem::path folder = VANTOR_RENDER_DIR;
    std::filesystem::create_directories(folder);
    widget.grab().toImage().save(QString::fromStdString((folder / (name + ".png")).string()));
}

} // namespace vantor::testing
