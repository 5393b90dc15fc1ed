#include <gtest/gtest.h>

#include <thread>

#include "core/text/LocalizedTexts.h"
#include "tests/text/LocalizableKeys.h"

namespace vantor {
namespace {

// The test environment pins LANG=en_US.UTF-8, so every text is the English one.
struct ConstantText {
    const std::string& (*read)();
    std::string_view key;
};

const ConstantText constants[] = {
#include "tests/text/ConstantTexts.inc"
};

std::string_view englishOf(std::string_view key) {
    for (const auto& [k, text] : testing::localizableKeys) {
        if (k == key) {
            return text;
        }
    }
    return {};
}

TEST(LocalizedTexts, EveryConstantIsItsEnglishText) {
    EXPECT_EQ(std::size(constants), 41u);
    for (const ConstantText& c : constants) {
        EXPECT_EQ(c.read(), englishOf(c.key)) << c.key;
    }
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
