#include <gtest/gtest.h>

#include <thread>

#include "core/text/LocalizedTextCatalogue.h"
#include "core/text/LocalizedTexts.h"

namespace vantor {
namespace {

// The test environment pins LANG=en_US.UTF-8, so every text is the English one.
TEST(LocalizedTexts, EveryConstantIsItsEnglishText) {
    ASSERT_FALSE(texts::catalogue.empty());
    for (const texts::CatalogueEntry& entry : texts::catalogue) {
        EXPECT_EQ(entry.read(), entry.english) << entry.key;
    }
    EXPECT_EQ(texts::settingsMenuBarShowIcon(), "Show icon");
    EXPECT_EQ(texts::settingsCalendarShowDeclinedEventsTooltip(),
              "This only works if it is also enabled in the native Calendar app.");
}

TEST(LocalizedTexts, AConstantIsLookedUpOnceAndKept) {
    EXPECT_EQ(&texts::quit(), &texts::quit());
    const std::string* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] { slot = &texts::settingsTabGeneral(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const std::string* s : seen) {
        EXPECT_EQ(s, seen[0]);
    }
    EXPECT_EQ(*seen[0], "General");
}

TEST(LocalizedTexts, ArgumentTextsInsertTheirArgument) {
    EXPECT_EQ(texts::newVersion("v1.4.2"), "New version available: v1.4.2");
    EXPECT_EQ(texts::formatterDateRelativeIn("6h"), "in 6h");
    EXPECT_EQ(texts::formatterDateRelativeAgo("5m"), "5m ago");
    EXPECT_EQ(texts::formatterDateRelativeLeft("1h 5m"), "1h 5m left");
    EXPECT_EQ(texts::reminderOptionsRemind("in 5 minutes"), "Remind in 5 minutes");
    EXPECT_EQ(texts::newVersion("100%"), "New version available: 100%");
    EXPECT_EQ(texts::newVersion("%@"), "New version available: %@");
}

} // namespace
} // namespace vantor
