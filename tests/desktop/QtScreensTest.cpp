#include "platform/desktop/QtScreens.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QWindow>

#include "platform/desktop/WakeWatcher.h"
#include "platform/notifications/NotificationCenter.h"
#include "tests/desktop/TwoScreenApplication.h"

namespace vantor {
namespace {

struct AnchorCase {
    const char* name;
    std::optional<QPoint> anchor;
    QRectF expected;
};

TEST(QtScreens, TheMainScreenIsTheOneUnderTheStatusItemOrPopover) {
    testing::twoScreenApplication();
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const QRectF laptop(0, 0, 1440, 900);
    const QRectF monitor(1440, 0, 2560, 1440);
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), laptop.toRect());
    const std::vector<AnchorCase> cases{
        {"panel on the second monitor", QPoint(3900, 12), monitor},
        {"panel on the laptop", QPoint(1400, 12), laptop},
        {"no status item yet", std::nullopt, laptop},
        {"anchor on no screen", QPoint(-500, -500), laptop},
    };
    for (const AnchorCase& c : cases) {
        const auto screen = qtscreens::keyScreen([&c] { return c.anchor; });
        ASSERT_TRUE(screen.has_value()) << c.name;
        EXPECT_EQ(screen->visibleFrame, c.expected) << c.name;
        EXPECT_FALSE(screen->hasNotch) << c.name;
    }
    // Subscribing and leaving again connects and disconnects the application's signals.
    const rx::Disposable subscription = qtscreens::screenChanges().subscribe([](rx::Unit) {});
    subscription.dispose();
}

TEST(WindowScreenChanges, AWindowMovingToAnotherScreenPostsWithItselfAsSender) {
    testing::twoScreenApplication();
    NotificationCenter center;
    std::vector<const void*> senders;
    const auto subscription =
        center.notifications(notifications::windowDidChangeScreen).subscribe([&](const Notification& n) {
            senders.push_back(n.sender);
        });
    QWindow window;
    postScreenChanges(window, center);
    window.setScreen(QGuiApplication::screens().at(1));
    window.setScreen(QGuiApplication::screens().at(1));
    window.setScreen(QGuiApplication::screens().at(0));
    EXPECT_EQ(senders, (std::vector<const void*>{&window, &window}));
    subscription.dispose();
}

} // namespace
} // namespace vantor
