#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/shortcuts/GlobalShortcuts.h"
#include "platform/settingsstore/SettingsStore.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

// Holds combinations like a desktop would; some are taken by other programs.
class FakeGrabbing final : public ShortcutGrabbing {
public:
    struct Held final : ShortcutGrab {
        Held(FakeGrabbing& owner, QKeyCombination held) : owner_(owner), held_(held) {}
        ~Held() override { owner_.held.erase(held_.toCombined()); }
        FakeGrabbing& owner_;
        QKeyCombination held_;
    };

    ShortcutGrabResult grab(QKeyCombination combination, std::function<void()> onRelease) override {
        if (takenByOthers.count(combination.toCombined()) || held.count(combination.toCombined())) {
            return ShortcutGrabError{"another program holds this key combination"};
        }
        held.insert(combination.toCombined());
        release[combination.toCombined()] = std::move(onRelease);
        return std::make_unique<Held>(*this, combination);
    }

    void releaseKey(QKeyCombination combination) {
        if (held.count(combination.toCombined())) {
            release[combination.toCombined()]();
        }
    }

    std::set<int> takenByOthers;
    std::set<int> held;
    std::map<int, std::function<void()>> release;
};

class GlobalShortcutsTest : public testing::Test {
protected:
    GlobalShortcutsTest() {
        auto owned = std::make_unique<FakeGrabbing>();
        grabbing = owned.get();
        shortcuts = std::make_unique<GlobalShortcuts>(
            store, std::move(owned), [this](const std::string& line) { lines.push_back(line); },
            [](const std::function<void()>& function) { function(); });
    }

    test::TemporaryFolder folder;
    std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStore>(folder.path() / "settings.json");
    FakeGrabbing* grabbing = nullptr;
    std::vector<std::string> lines;
    std::unique_ptr<GlobalShortcuts> shortcuts;
};

const QKeyCombination ctrlAltK(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K);
const QKeyCombination ctrlAltJ(Qt::ControlModifier | Qt::AltModifier, Qt::Key_J);

TEST_F(GlobalShortcutsTest, RecordedShortcutIsStoredAsTextAndRunsItsActionOnRelease) {
    int runs = 0;
    shortcuts->onKeyUp("showMainPopover", [&] { ++runs; });
    EXPECT_FALSE(shortcuts->setShortcut("showMainPopover", ctrlAltK).has_value());
    EXPECT_EQ(store->text("global_shortcut_showMainPopover"), "Ctrl+Alt+K");
    grabbing->releaseKey(ctrlAltK);
    EXPECT_EQ(runs, 1);
}

TEST_F(GlobalShortcutsTest, StoredShortcutIsGrabbedWhenItsActionArrives) {
    store->set("global_shortcut_showMainPopover", "Ctrl+Alt+K");
    int runs = 0;
    shortcuts->onKeyUp("showMainPopover", [&] { ++runs; });
    grabbing->releaseKey(ctrlAltK);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(GlobalShortcutsTest, ShortcutHeldByAnotherProgramIsReportedAndTheOldOneKept) {
    shortcuts->onKeyUp("showMainPopover", [] {});
    ASSERT_FALSE(shortcuts->setShortcut("showMainPopover", ctrlAltK).has_value());
    grabbing->takenByOthers.insert(ctrlAltJ.toCombined());

    const auto error = shortcuts->setShortcut("showMainPopover", ctrlAltJ);

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(shortcuts->shortcut("showMainPopover"), ctrlAltK);
    EXPECT_TRUE(grabbing->held.count(ctrlAltK.toCombined()));
}

TEST_F(GlobalShortcutsTest, StoredShortcutThatCannotBeGrabbedAtStartIsReportedOnce) {
    store->set("global_shortcut_showMainPopover", "Ctrl+Alt+J");
    grabbing->takenByOthers.insert(ctrlAltJ.toCombined());
    shortcuts->onKeyUp("showMainPopover", [] {});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Ctrl+Alt+J"), std::string::npos);
}

TEST_F(GlobalShortcutsTest, RecordingTheSameShortcutAgainKeepsIt) {
    shortcuts->onKeyUp("showMainPopover", [] {});
    ASSERT_FALSE(shortcuts->setShortcut("showMainPopover", ctrlAltK).has_value());
    EXPECT_FALSE(shortcuts->setShortcut("showMainPopover", ctrlAltK).has_value());
    EXPECT_TRUE(grabbing->held.count(ctrlAltK.toCombined()));
}

TEST_F(GlobalShortcutsTest, ClearedShortcutIsLetGoAndForgotten) {
    shortcuts->onKeyUp("showMainPopover", [] {});
    ASSERT_FALSE(shortcuts->setShortcut("showMainPopover", ctrlAltK).has_value());
    EXPECT_FALSE(shortcuts->setShortcut("showMainPopover", std::nullopt).has_value());
    EXPECT_TRUE(grabbing->held.empty());
    EXPECT_FALSE(shortcuts->shortcut("showMainPopover").has_value());
}

TEST_F(GlobalShortcutsTest, ShortcutWrittenIntoTheFileWhileRunningIsTakenAtOnce) {
    int runs = 0;
    shortcuts->onKeyUp("showMainPopover", [&] { ++runs; });
    ASSERT_FALSE(shortcuts->setShortcut("showMainPopover", ctrlAltK).has_value());

    std::ofstream(store->path()) << R"({"global_shortcut_showMainPopover": "Ctrl+Alt+J"})";
    store->reload();
    EXPECT_EQ(grabbing->held, std::set<int>{ctrlAltJ.toCombined()}) << "the old combination is let go";
    grabbing->releaseKey(ctrlAltJ);
    EXPECT_EQ(runs, 1);

    std::ofstream(store->path()) << "{}";
    store->reload();
    EXPECT_TRUE(grabbing->held.empty()) << "a removed shortcut is let go";
    EXPECT_TRUE(lines.empty());
}

TEST_F(GlobalShortcutsTest, UnreadableStoredTextIsNoShortcut) {
    store->set("global_shortcut_showMainPopover", "Ctrl+Nonsense+Key+Here");
    EXPECT_FALSE(shortcuts->shortcut("showMainPopover").has_value());
}

} // namespace
} // namespace vantor
