#pragma once

#include <memory>
#include <vector>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "core/dates/DateProviding.h"
#include "platform/desktop/AutoLauncher.h"
#include "platform/rx/DisposeBag.h"
#include "settings/model/SettingsViewModel.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplication.h"

namespace vantor::testing {

// The test binary's one application object, for the fonts of the icon pictures.
inline void ensureGuiApplication() { test::testApplication<QGuiApplication>(); }

// A date provider whose calendar and time the test sets; counts how often the time is read.
class FakeDateProvider final : public DateProviding {
public:
    FakeDateProvider(Calendar calendar, TimePoint now) : calendar_(std::move(calendar)), now_(now) {}
    Calendar calendar() const override { return calendar_; }
    TimePoint now() const override {
        ++nowReads;
        return now_;
    }
    void set(Calendar calendar) { calendar_ = std::move(calendar); }
    void set(TimePoint now) { now_ = now; }

    mutable int nowReads = 0;

private:
    Calendar calendar_;
    TimePoint now_;
};

// Every value a stream sent, kept while the recorder lives.
template <class T>
class Recorder {
public:
    explicit Recorder(const rx::Observable<T>& stream) {
        stream.subscribe([this](const T& value) { values.push_back(value); }).disposedBy(bag_);
    }
    T last() const { return values.back(); }
    std::vector<T> values;

private:
    rx::DisposeBag bag_;
};

// 5 March 2024, 15:30 in Berlin.
inline TimePoint march5() {
    using namespace std::chrono;
    return TimePoint(sys_days{year{2024} / March / 5} + hours{14} + minutes{30});
}

// A view model over a fresh settings file, an autostart entry in a temporary folder, an
// en_US calendar in Berlin pinned to 5 March 2024 and a notification centre the test posts to.
class ViewModelFixture : public ::testing::Test {
protected:
    ViewModelFixture() { ensureGuiApplication(); }

    std::unique_ptr<SettingsViewModel> makeViewModel() {
        return std::make_unique<SettingsViewModel>(autoLauncher, dateProvider, UserDefaults(store), notificationCenter);
    }

    test::TemporaryFolder folder;
    std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStore>(folder.path() / "settings.json");
    UserDefaults defaults{store};
    std::shared_ptr<AutoLauncher> autoLauncher = std::make_shared<AutoLauncher>(
        folder.path() / "autostart" / "vantor-calendar.desktop", "/usr/bin/vantor-calendar");
    std::shared_ptr<FakeDateProvider> dateProvider =
        std::make_shared<FakeDateProvider>(Calendar::forLocale("en_US", TimeZone{"Europe/Berlin"}), march5());
    NotificationCenter notificationCenter;
    std::unique_ptr<SettingsViewModel> viewModel = makeViewModel();

    void postLocaleChange() const { notificationCenter.post({notifications::currentLocaleDidChange}); }
    void postDayChange() const { notificationCenter.post({notifications::calendarDayChanged}); }
};

} // namespace vantor::testing
