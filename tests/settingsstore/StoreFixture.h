#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/settingsstore/SettingsStore.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::testing {

// A settings file in a fresh folder, a fixed clock (2024-03-05 14:30:00 UTC) and the
// diagnostics the store reports.
class StoreFixture : public ::testing::Test {
protected:
    static std::chrono::system_clock::time_point fixedNow() {
        using namespace std::chrono;
        return sys_days{year{2024} / March / 5} + hours{14} + minutes{30};
    }

    std::unique_ptr<SettingsStore> makeStore() {
        return std::make_unique<SettingsStore>(file, fixedNow,
                                               [this](const std::string& line) { diagnostics.push_back(line); });
    }

    test::TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "vantor-calendar" / "settings.json";
    std::vector<std::string> diagnostics;
};

} // namespace vantor::testing
