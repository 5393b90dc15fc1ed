#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QTest>

#include "controls/ViewEvents.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

void enter(QWidget& widget) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

TEST(HoverEvents, EnteringAndLeavingTwiceGivesTrueFalseTrueFalseAndNothingAtSubscription) {
    tests::qtApp();
    QWidget view;
    std::vector<bool> seen;
    auto subscription = hoverEvents(view).subscribe([&](bool inside) { seen.push_back(inside); });
    EXPECT_TRUE(seen.empty());
    enter(view);
    leave(view);
    enter(view);
    leave(view);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
    subscription.dispose();
}

TEST(HoverEvents, EndsWhenTheViewIsDestroyed) {
    tests::qtApp();
    auto view = std::make_unique<QWidget>();
    bool completed = false;
    auto subscription = hoverEvents(*view).subscribe([](bool) {}, {}, [&] { completed = true; });
    view.reset();
    EXPECT_TRUE(completed);
    subscription.dispose();
}

// What the window system delivers for one press: a press, or the second press of a double click.
void press(QWidget& widget, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent event(type, QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &event);
}

void release(QWidget& widget) {
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::NoButton, {});
    QApplication::sendEvent(&widget, &event);
}

TEST(ClickGestureEvents, DoubleClickFiresOnceAndTheSingleStreamSeesTheFirstClickOfThePair) {
    tests::qtApp();
    QWidget cell;
    cell.resize(40, 40);
    cell.show();
    int singles = 0;
    int doubles = 0;
    auto single = clickGestureEvents(cell).subscribe([&](rx::Unit) { ++singles; });
    auto twice = clickGestureEvents(cell, {.numberOfClicksRequired = 2}).subscribe([&](rx::Unit) { ++doubles; });

    press(cell);
    release(cell);
    EXPECT_EQ(singles, 1) << "the first click of the pair is a single click";
    EXPECT_EQ(doubles, 0);
    press(cell, QEvent::MouseButtonDblClick);
    release(cell);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(singles, 2);

    single.dispose();
    press(cell);
    release(cell);
    EXPECT_EQ(singles, 2);
    twice.dispose();
}

TEST(ClickGestureEvents, ARightClickOrAReleaseOutsideIsNoClick) {
    tests::qtApp();
    QWidget cell;
    cell.resize(40, 40);
    cell.show();
    int clicks = 0;
    auto subscription = clickGestureEvents(cell).subscribe([&](rx::Unit) { ++clicks; });
    QTest::mouseClick(&cell, Qt::RightButton);
    QTest::mousePress(&cell, Qt::LeftButton, {}, QPoint(5, 5), 500);
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(80, 80));
    EXPECT_EQ(clicks, 0);
    subscription.dispose();
}

TEST(ClickGestureEvents, DisposingAfterTheViewIsGoneDoesNothing) {
    tests::qtApp();
    auto view = std::make_unique<QWidget>();
    auto subscription = clickGestureEvents(*view).subscribe([](rx::Unit) {});
    view.reset();
    subscription.dispose();
    SUCCEED();
}

} // namespace
} // namespace vantor::controls
