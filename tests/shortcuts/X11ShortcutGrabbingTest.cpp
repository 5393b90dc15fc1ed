// Global shortcuts on a real X server: a private Xvfb display, keys pressed with xdotool.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include "platform/shortcuts/X11ShortcutGrabbing.h"
#include "tests/support/XvfbDisplay.h"

namespace vantor {
namespace {

using tests::XvfbDisplay;

const auto* const environment = testing::AddGlobalTestEnvironment(new XvfbDisplay);

void pressWithXdotool(const QString& keys) {
    QProcess xdotool;
    xdotool.start("xdotool", {"key", keys});
    ASSERT_TRUE(xdotool.waitForFinished(10000));
}

// Runs the event loop until `done` holds or ten seconds pass.
template <class Predicate>
bool processEventsUntil(Predicate done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return done();
}

class X11ShortcutGrabbingTest : public testing::Test {
protected:
    void SetUp() override {
        if (XvfbDisplay::display().isEmpty()) {
            GTEST_SKIP() << "no Xvfb or xdotool on this machine";
        }
    }
};

TEST_F(X11ShortcutGrabbingTest, GrabbedCombinationRunsItsActionWhenReleased) {
    auto grabbing = makeShortcutGrabbing();
    int releases = 0;
    auto result =
        grabbing->grab(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_K), [&] { ++releases; });
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ShortcutGrab>>(result));

    pressWithXdotool("ctrl+alt+k");
    EXPECT_TRUE(processEventsUntil([&] { return releases == 1; }));

    // Another combination of the same key is not ours; the events arrive in order, so the
    // second release of ours proves the plain one went by.
    pressWithXdotool("ctrl+k");
    pressWithXdotool("ctrl+alt+k");
    EXPECT_TRUE(processEventsUntil([&] { return releases >= 2; }));
    EXPECT_EQ(releases, 2);
}

TEST_F(X11ShortcutGrabbingTest, CombinationHeldForTwoSecondsRunsItsActionOnceAtTheRelease) {
    auto grabbing = makeShortcutGrabbing();
    QElapsedTimer held;
    std::vector<qint64> actions; // milliseconds into the hold
    auto result = grabbing->grab(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_H),
                                 [&] { actions.push_back(held.elapsed()); });
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ShortcutGrab>>(result));

    // The server repeats a held key: release and press pairs while it is down.
    QProcess xdotool;
    held.start();
    xdotool.start("xdotool", {"keydown", "ctrl+alt+h", "sleep", "2", "keyup", "h", "keyup", "ctrl+alt"});
    ASSERT_TRUE(processEventsUntil([&] { return xdotool.state() == QProcess::NotRunning; }));
    ASSERT_EQ(xdotool.exitCode(), 0);
    pressWithXdotool("ctrl+alt+k"); // not ours; its events come after the last of the hold
    QDeadlineTimer settle(500);
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_GE(actions.front(), 1900) << "acted while the key was still held";
}

TEST_F(X11ShortcutGrabbingTest, CombinationHeldByAnotherProgramIsRefused) {
    xcb_connection_t* other = xcb_connect(XvfbDisplay::display().toUtf8().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    auto otherGrabbing = std::make_unique<X11ShortcutGrabbing>(other);
    auto held = otherGrabbing->grab(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_J), [] {});
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ShortcutGrab>>(held));

    auto grabbing = makeShortcutGrabbing();
    auto result = grabbing->grab(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_J), [] {});

    ASSERT_TRUE(std::holds_alternative<ShortcutGrabError>(result));
    EXPECT_NE(std::get<ShortcutGrabError>(result).message.find("another program"), std::string::npos);
    held = ShortcutGrabError{};
    otherGrabbing.reset();
    xcb_disconnect(other);
}

TEST_F(X11ShortcutGrabbingTest, LetGoCombinationCanBeGrabbedByOthersAgain) {
    auto grabbing = makeShortcutGrabbing();
    const QKeyCombination combination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_L);
    {
        auto first = grabbing->grab(combination, [] {});
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ShortcutGrab>>(first));
    }
    xcb_connection_t* other = xcb_connect(XvfbDisplay::display().toUtf8().constData(), nullptr);
    auto otherGrabbing = std::make_unique<X11ShortcutGrabbing>(other);
    auto again = otherGrabbing->grab(combination, [] {});
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<ShortcutGrab>>(again));
    again = ShortcutGrabError{};
    otherGrabbing.reset();
    xcb_disconnect(other);
}

} // namespace
} // namespace vantor
