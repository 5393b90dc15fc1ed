#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVariantAnimation>

#include "controls/Popover.h"
#include "controls/PopoverPlacement.h"
#include "controls/ScreenInput.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

struct PlacementCase {
    const char* name;
    QRect anchor;
    QSize size;
    QRect expected; // on a 1000 x 700 area whose top 28 pixels are a panel
};

class PopoverPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PopoverPlacement, HangsCentredBelowTheAnchorInsideTheAvailableArea) {
    const QRect available(0, 28, 1000, 672);
    EXPECT_EQ(popoverFrame(GetParam().anchor, GetParam().size, available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, PopoverPlacement,
    ::testing::Values(
        PlacementCase{"middleOfTheBar", QRect(400, 0, 40, 24), QSize(200, 100), QRect(320, 28, 200, 100)},
        PlacementCase{"itemBelowThePanelEdge", QRect(400, 30, 40, 24), QSize(200, 100), QRect(320, 54, 200, 100)},
        PlacementCase{"atTheRightEdge", QRect(980, 0, 20, 24), QSize(300, 100), QRect(700, 28, 300, 100)},
        PlacementCase{"atTheLeftEdge", QRect(0, 0, 20, 24), QSize(300, 100), QRect(0, 28, 300, 100)},
        PlacementCase{"clickPointInThePanel", QRect(990, 12, 1, 1), QSize(240, 160), QRect(760, 28, 240, 160)},
        PlacementCase{"tallerThanTheScreen", QRect(400, 0, 40, 24), QSize(200, 900), QRect(320, 28, 200, 900)},
        PlacementCase{"anchorNearTheBottom", QRect(400, 650, 40, 24), QSize(200, 100), QRect(320, 600, 200, 100)}),
    [](const auto& named) { return std::string(named.param.name); });

struct CornerCase {
    const char* name;
    QRect available; // of a 1000 x 700 screen
    QRect expected;
};

class PanelCornerAnchor : public ::testing::TestWithParam<CornerCase> {};

TEST_P(PanelCornerAnchor, IsAtTheCornerOfTheScreenWhereThePanelIs) {
    EXPECT_EQ(panelCornerAnchor(QRect(0, 0, 1000, 700), GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelCornerAnchor,
                         ::testing::Values(CornerCase{"atTheTop", QRect(0, 28, 1000, 672), QRect(999, 27, 1, 1)},
                                           CornerCase{"atTheBottom", QRect(0, 0, 1000, 672), QRect(999, 671, 1, 1)},
                                           CornerCase{"atTheLeft", QRect(40, 0, 960, 700), QRect(40, -1, 1, 1)},
                                           CornerCase{"atTheRight", QRect(0, 0, 960, 700), QRect(959, -1, 1, 1)},
                                           CornerCase{"none", QRect(0, 0, 1000, 700), QRect(999, -1, 1, 1)}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(PanelCornerAnchor, APopoverBelowItHangsInsideTheAvailableAreaNotAtTheTopLeft) {
    const QRect available(0, 28, 1000, 672);
    const QRect frame = popoverFrame(panelCornerAnchor(QRect(0, 0, 1000, 700), available), QSize(240, 300), available);
    EXPECT_EQ(frame, QRect(760, 28, 240, 300));
}

struct DevicePointCase {
    const char* name;
    QPoint device;
    QPoint expected;
};

class LogicalScreenPoint : public ::testing::TestWithParam<DevicePointCase> {};

// Two screens side by side at twice the density: 640 x 400 logical points each, the second
// with its origin at device pixel 1280.
TEST_P(LogicalScreenPoint, IsTheDevicePixelsOffsetFromTheScreensOriginOverItsRatio) {
    const std::vector<ScreenScale> screens{{QRect(0, 0, 640, 400), 2.0}, {QRect(1280, 0, 640, 400), 2.0}};
    EXPECT_EQ(logicalScreenPoint(GetParam().device, screens), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Points, LogicalScreenPoint,
                         ::testing::Values(DevicePointCase{"origin", QPoint(0, 0), QPoint(0, 0)},
                                           DevicePointCase{"insideTheFirst", QPoint(1001, 501), QPoint(500, 250)},
                                           DevicePointCase{"lastPixelOfTheFirst", QPoint(1279, 799), QPoint(639, 399)},
                                           DevicePointCase{"insideTheSecond", QPoint(1380, 100), QPoint(1330, 50)},
                                           DevicePointCase{"onNoScreen", QPoint(5000, 5000), QPoint(5000, 5000)}),
                         [](const auto& named) { return std::string(named.param.name); });

class PopoverPlacementBeside : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PopoverPlacementBeside, StandsBesideTheAnchorInsideTheAvailableArea) {
    const QRect available(0, 28, 1000, 672);
    EXPECT_EQ(popoverFrameBeside(GetParam().anchor, GetParam().size, available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PopoverPlacementBeside,
    ::testing::Values(
        PlacementCase{"leftOfTheRowCentredOnIt", QRect(500, 200, 300, 40), QSize(200, 100), QRect(300, 170, 200, 100)},
        PlacementCase{"justFitsOnTheLeft", QRect(200, 200, 300, 40), QSize(200, 100), QRect(0, 170, 200, 100)},
        PlacementCase{"rightWhenNoRoomOnTheLeft", QRect(50, 200, 300, 40), QSize(200, 100), QRect(350, 170, 200, 100)},
        PlacementCase{"noRoomEitherSideTakesTheWiderAndStaysOnScreen", QRect(100, 200, 850, 40), QSize(300, 100),
                      QRect(0, 170, 300, 100)},
        PlacementCase{"noRoomEitherSideRightIsWider", QRect(20, 200, 850, 40), QSize(300, 100),
                      QRect(700, 170, 300, 100)},
        PlacementCase{"rowUnderThePanelIsKeptBelowIt", QRect(600, 30, 300, 40), QSize(200, 300),
                      QRect(400, 28, 200, 300)},
        PlacementCase{"rowAtTheBottomEdge", QRect(600, 660, 300, 30), QSize(200, 100), QRect(400, 600, 200, 100)},
        PlacementCase{"tallerThanTheScreen", QRect(600, 300, 300, 40), QSize(200, 900), QRect(400, 28, 200, 900)}),
    [](const auto& named) { return std::string(named.param.name); });

std::unique_ptr<QLabel> content() {
    auto label = std::make_unique<QLabel>(QStringLiteral("content"));
    label->setMinimumSize(180, 90);
    return label;
}

TEST(Popover, IsShownAtTheSizeOfItsContentsLayoutWithoutAJump) {
    tests::qtApp();
    auto popover = Popover::create(content(), PopoverBehavior::applicationDefined);
    const QSize hinted = popover->content().sizeHint().expandedTo(QSize(180, 90));
    QSize sizeAtShow;
    struct ShowSpy : QObject {
        QSize* seen;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                *seen = static_cast<QWidget*>(watched)->size();
            }
            return false;
        }
    } spy;
    spy.seen = &sizeAtShow;
    popover->installEventFilter(&spy);
    popover->showBelow(QRect(100, 0, 20, 20));
    EXPECT_EQ(sizeAtShow, hinted);
    EXPECT_EQ(popover->size(), hinted);
    EXPECT_EQ(popover->pos(), QPoint(100 + (20 - hinted.width()) / 2, 20));
    EXPECT_TRUE(popover->windowFlags() & Qt::Tool);
    EXPECT_TRUE(popover->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_NE(popover->windowType(), Qt::Popup);
    popover->close();
}

TEST(Popover, ShownBesideARowStaysBesideItWhenItsContentGrows) {
    tests::qtApp();
    auto label = content();
    QLabel* text = label.get();
    auto popover = Popover::create(std::move(label), PopoverBehavior::applicationDefined);
    const QRect row(400, 200, 300, 40);
    popover->showBeside(row);
    EXPECT_EQ(popover->geometry().right() + 1, row.left());
    EXPECT_EQ(popover->geometry().center().y(), row.center().y());
    text->setMinimumSize(240, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(popover->width(), 240);
    EXPECT_EQ(popover->geometry().right() + 1, row.left());
    popover->close();
}

TEST(Popover, ReleasedRunsInALaterTurnAfterTheWindowIsDeleted) {
    tests::qtApp();
    QObject owner;
    auto popover = Popover::create(content(), PopoverBehavior::transient);
    bool released = false;
    bool deletedFirst = false;
    popover->whenReleased(&owner, [&] {
        released = true;
        deletedFirst = popover.isNull();
    });
    popover->showBelow(QRect(10, 0, 10, 10));
    popover->close();
    EXPECT_FALSE(released);
    QTRY_VERIFY_WITH_TIMEOUT(released, 2000);
    EXPECT_TRUE(deletedFirst);
}

TEST(Popover, TransientClosesOnAClickInThePopoverItWasOpenedFromApplicationDefinedStays) {
    tests::qtApp();
    auto older = Popover::create(content(), PopoverBehavior::applicationDefined);
    older->showBelow(QRect(600, 300, 10, 10));

    auto pinned = Popover::create(content(), PopoverBehavior::applicationDefined);
    pinned->showBelow(QRect(10, 0, 10, 10));
    QTest::mouseClick(&older->content(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(pinned.isNull());
    EXPECT_TRUE(pinned->isVisible());

    QTest::mouseClick(&pinned->content(), Qt::LeftButton);
    EXPECT_TRUE(pinned->isVisible()) << "a click inside never closes it";

    pinned->setBehavior(PopoverBehavior::transient);
    QTest::mouseClick(&pinned->content(), Qt::LeftButton);
    EXPECT_TRUE(pinned->isVisible());
    QTest::mouseClick(&older->content(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pinned.isNull());
    EXPECT_FALSE(older.isNull()) << "the popover it was opened from stays";
    delete older.data();
}

TEST(Popover, AClickInOurOtherWindowsOrInAPopoverOpenedFromItKeepsATransientOneOpen) {
    tests::qtApp();
    auto main = Popover::create(content(), PopoverBehavior::transient);
    main->showBelow(QRect(10, 0, 10, 10));
    // A details popover opened from it, a menu, the settings window.
    auto details = Popover::create(content(), PopoverBehavior::transient);
    details->showBeside(QRect(500, 300, 10, 10));
    QWidget settings;
    settings.resize(50, 50);
    settings.move(600, 400);
    settings.show();
    QWidget menu(nullptr, Qt::Popup);
    menu.resize(50, 50);
    menu.move(700, 400);
    menu.show();

    for (QWidget* window : {static_cast<QWidget*>(&details->content()), &menu, &settings}) {
        QTest::mouseClick(window, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(main.isNull()) << window->metaObject()->className();
        EXPECT_TRUE(main->isVisible());
    }
    EXPECT_FALSE(main->closingPress());
    delete details.data();
    delete main.data();
}

// A view that takes the Escape key itself, as a search field ends its search.
class TakesEscape final : public QLabel {
public:
    TakesEscape() : QLabel(QStringLiteral("field")) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
};

struct EscapeCase {
    const char* name;
    PopoverBehavior behavior;
    bool contentTakesEscape;
    bool closes;
};

class PopoverEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(PopoverEscape, ClosesATransientPopoverWhenNoViewInsideTookIt) {
    tests::qtApp();
    const EscapeCase& param = GetParam();
    std::unique_ptr<QLabel> inside = param.contentTakesEscape ? std::make_unique<TakesEscape>() : content();
    QLabel* focused = inside.get();
    auto popover = Popover::create(std::move(inside), param.behavior);
    popover->showBelow(QRect(10, 0, 10, 10));
    focused->setFocus();

    QTest::keyClick(focused, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(popover.isNull(), param.closes);
    delete popover.data();
}

INSTANTIATE_TEST_SUITE_P(Behaviors, PopoverEscape,
                         ::testing::Values(EscapeCase{"transient", PopoverBehavior::transient, false, true},
                                           EscapeCase{"applicationDefinedStays", PopoverBehavior::applicationDefined,
                                                      false, false},
                                           EscapeCase{"takenInsideStays", PopoverBehavior::transient, true, false}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(Popover, FollowsItsContentsSizeWhileOpen) {
    tests::qtApp();
    auto popover = Popover::create(content(), PopoverBehavior::applicationDefined);
    popover->showBelow(QRect(300, 0, 20, 20));
    popover->content().setMinimumSize(260, 200);
    QTRY_COMPARE_WITH_TIMEOUT(popover->size(), QSize(260, 200), 2000);
    EXPECT_EQ(popover->pos(), QPoint(310 - 130, 20));
    popover->close();
}

// Delivers the layout requests that a change of the content's size posts, and nothing else:
// no timer runs, so the height animation stays where the test steps it.
void deliverLayoutRequests() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

TEST(PopoverResize, ANewHeightWhileOpenIsAnimatedWithTheTopStayingBelowTheAnchor) {
    tests::qtApp();
    auto popover = Popover::create(content(), PopoverBehavior::applicationDefined);
    popover->showBelow(QRect(300, 0, 20, 20));
    const QRect before = popover->geometry();
    ASSERT_EQ(before.top(), 20);

    popover->content().setMinimumSize(before.width(), 250);
    deliverLayoutRequests();
    QVariantAnimation& animation = popover->resizeAnimation();
    ASSERT_EQ(animation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation.duration(), 100);
    EXPECT_EQ(popover->geometry(), before) << "it starts from the height it had";

    int previous = before.height();
    for (const int time : {25, 50, 75}) {
        animation.setCurrentTime(time);
        EXPECT_GT(popover->height(), previous) << time << " ms";
        EXPECT_LT(popover->height(), 250) << time << " ms";
        EXPECT_EQ(popover->pos(), before.topLeft()) << time << " ms";
        EXPECT_EQ(popover->width(), before.width()) << time << " ms";
        previous = popover->height();
    }
    animation.setCurrentTime(100);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(popover->geometry(), QRect(before.topLeft(), QSize(before.width(), 250)));
    popover->close();
}

TEST(PopoverResize, ANewHeightDuringTheAnimationCarriesOnFromWhereItStands) {
    tests::qtApp();
    auto popover = Popover::create(content(), PopoverBehavior::applicationDefined);
    popover->showBelow(QRect(300, 0, 20, 20));
    const QRect before = popover->geometry();
    popover->content().setMinimumSize(before.width(), 250);
    deliverLayoutRequests();
    QVariantAnimation& animation = popover->resizeAnimation();
    animation.setCurrentTime(50);
    const int midway = popover->height();
    ASSERT_GT(midway, 120);

    popover->content().setMinimumSize(before.width(), 120);
    deliverLayoutRequests();
    ASSERT_EQ(animation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(popover->height(), midway) << "no jump to either end";
    EXPECT_EQ(animation.currentTime(), 0);
    animation.setCurrentTime(50);
    EXPECT_LT(popover->height(), midway);
    EXPECT_GT(popover->height(), 120);
    animation.setCurrentTime(100);
    EXPECT_EQ(popover->geometry(), QRect(before.topLeft(), QSize(before.width(), 120)));
    popover->close();
}

TEST(PopoverResize, GrowingNearTheBottomOfTheScreenStaysInsideItsAvailableArea) {
    tests::qtApp();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    auto popover = Popover::create(content(), PopoverBehavior::applicationDefined);
    const QRect anchor(300, available.bottom() - 200, 20, 20);
    popover->showBelow(anchor);
    ASSERT_EQ(popover->y(), anchor.bottom() + 1);

    popover->content().setMinimumSize(popover->width(), 300);
    deliverLayoutRequests();
    QVariantAnimation& animation = popover->resizeAnimation();
    ASSERT_EQ(animation.state(), QAbstractAnimation::Running);
    for (int time = 10; time <= 100; time += 10) {
        animation.setCurrentTime(time);
        const QRect frame = popover->geometry();
        EXPECT_TRUE(available.contains(frame)) << time << " ms";
        if (anchor.bottom() + 1 + frame.height() <= available.bottom() + 1) {
            EXPECT_EQ(frame.top(), anchor.bottom() + 1) << "hangs below the anchor while it fits, " << time << " ms";
        }
    }
    EXPECT_EQ(popover->height(), 300);
    EXPECT_EQ(popover->geometry().bottom(), available.bottom());
    popover->close();
}

TEST(PopoverResize, AHiddenPopoverTakesTheNewSizeAtOnce) {
    tests::qtApp();
    auto popover = Popover::create(content(), PopoverBehavior::applicationDefined);
    popover->showBelow(QRect(300, 0, 20, 20));
    popover->hide();
    popover->content().setMinimumSize(popover->width(), 250);
    deliverLayoutRequests();
    EXPECT_NE(popover->resizeAnimation().state(), QAbstractAnimation::Running);
    EXPECT_EQ(popover->height(), 250);

    popover->showBelow(QRect(300, 0, 20, 20));
    EXPECT_NE(popover->resizeAnimation().state(), QAbstractAnimation::Running);
    EXPECT_EQ(popover->height(), 250);
    popover->close();
}

} // namespace
} // namespace vantor::controls
