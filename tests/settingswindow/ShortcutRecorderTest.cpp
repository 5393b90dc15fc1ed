// The global-shortcut recorder: a combination that cannot be grabbed is reported and not taken.
#include <QTest>

#include "core/shortcuts/GlobalShortcuts.h"
#include "settings/view/ShortcutRecorder.h"
#include "tests/settingswindow/WindowFixture.h"

namespace vantor::testing {
namespace {

// Grabs every combination but Ctrl+Alt+T, which another program holds.
class FakeGrabbing final : public ShortcutGrabbing {
public:
    ShortcutGrabResult grab(QKeyCombination combination, std::function<void()>) override {
        if (combination == QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_T)) {
            return ShortcutGrabError{"Ctrl+Alt+T is held by another program"};
        }
        return std::make_unique<ShortcutGrab>();
    }
};

class ShortcutRecorderTest : public ::testing::Test {
protected:
    ShortcutRecorderTest() {
        vantor::tests::qtApp();
        shortcuts.onKeyUp("showMainPopover", [] {});
    }

    test::TemporaryFolder folder;
    std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStore>(folder.path() / "settings.json");
    GlobalShortcuts shortcuts{store, std::make_unique<FakeGrabbing>(), [](const std::string&) {}};
};

TEST_F(ShortcutRecorderTest, RecordsTheCombinationTheUserPresses) {
    settings::ShortcutRecorder recorder(&shortcuts, "showMainPopover");
    recorder.show();
    recorder.editor().setFocus();
    QTest::keyClick(&recorder.editor(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    settle();
    EXPECT_EQ(shortcuts.shortcut("showMainPopover"), QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K));
    EXPECT_TRUE(recorder.errorLabel().isHidden());
    EXPECT_EQ(recorder.editor().keySequence(), QKeySequence(Qt::ControlModifier | Qt::AltModifier | Qt::Key_K));
}

TEST_F(ShortcutRecorderTest, ACombinationThatCannotBeGrabbedIsReportedAndNotTaken) {
    ASSERT_FALSE(shortcuts.setShortcut("showMainPopover", QKeyCombination(Qt::ControlModifier, Qt::Key_F9)));
    settings::ShortcutRecorder recorder(&shortcuts, "showMainPopover");
    recorder.show();
    recorder.editor().setFocus();
    QTest::keyClick(&recorder.editor(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    settle();
    EXPECT_FALSE(recorder.errorLabel().isHidden());
    EXPECT_EQ(recorder.errorLabel().text(), "Ctrl+Alt+T is held by another program");
    EXPECT_EQ(recorder.errorLabel().textFormat(), Qt::PlainText);
    EXPECT_EQ(shortcuts.shortcut("showMainPopover"), QKeyCombination(Qt::ControlModifier, Qt::Key_F9));
    EXPECT_EQ(recorder.editor().keySequence(), QKeySequence(Qt::ControlModifier | Qt::Key_F9))
        << "the field shows the shortcut in effect";
    saveRender(recorder, "shortcut-recorder-error");
}

TEST_F(ShortcutRecorderTest, WithoutTheShortcutsPackageTheFieldIsDisabled) {
    settings::ShortcutRecorder recorder(nullptr, "showMainPopover");
    EXPECT_FALSE(recorder.editor().isEnabled());
}

} // namespace
} // namespace vantor::testing
