#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

#include "core/streams/SecondTicks.h"
#include "platform/settingsstore/SettingsStore.h"
#include "shell/next/view/NextEventView.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/TemporaryFolder.h"

namespace vantor::testing {
namespace {

// The widgets' application, made before the first test and ended after the last, while
// Qt's own globals still stand (a static one would end after them).
class WidgetApplication final : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[17] = "shell_view_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const widgetApplication = ::testing::AddGlobalTestEnvironment(new WidgetApplication);

EventModel event(const char* title, EventStatus status) {
    EventModel e;
    e.id = "e";
    e.title = title;
    e.start = berlin(10, 10, 0);
    e.end = berlin(10, 11, 0);
    e.type = EventType::event(status);
    e.calendar = CalendarModel{"work", "account", "Work", Color::rgba(0.2, 0.5, 0.9)};
    return e;
}

class NextEventViewTest : public ::testing::Test {
protected:
    NextEventViewTest() {
        main_->advanceTo(virtualTime(berlin(10, 9, 0)));
        store_ = std::make_shared<SettingsStore>(folder_.path() / "settings.json");
    }

    // The view as a bar holds it, or, with `inBar` false, as a tray leaves it: without a parent.
    void show(std::vector<EventModel> items, bool inBar = true) {
        service_->items = std::move(items);
        model_ = std::make_unique<NextEventViewModel>(NextEventType::event, StatusItemPositions(store_), settings_,
                                                      ids_.asObservable(), dates_, service_, screens_,
                                                      rx::Observable<rx::Unit>(), wholeSecondTicks(main_));
        view_ = std::make_unique<NextEventView>(*model_, inBar ? &bar_ : nullptr);
        screens_->screens.onNext(Screen{});
        bar_.show();
        view_->adjustSize();
        QApplication::processEvents();
    }

    std::shared_ptr<rx::VirtualTimeScheduler> main_ = std::make_shared<rx::VirtualTimeScheduler>();
    std::shared_ptr<const DateProviding> dates_ = pinnedDates(main_);
    std::shared_ptr<FakeItemService> service_ = std::make_shared<FakeItemService>();
    std::shared_ptr<FakeScreens> screens_ = std::make_shared<FakeScreens>();
    FakeItemSettings settings_;
    rx::BehaviorSubject<std::vector<Text>> ids_{{"work"}};
    test::TemporaryFolder folder_;
    std::shared_ptr<SettingsStore> store_;
    std::unique_ptr<NextEventViewModel> model_;
    QWidget bar_; // before the view, which leaves it when it goes
    std::unique_ptr<NextEventView> view_;
};

// A tray cannot hold the view: it must never become a window of its own.
TEST_F(NextEventViewTest, WithoutABarToHoldItTheViewNeverShowsAndShowsOnceABarTakesIt) {
    show({event("Stand-up", EventStatus::accepted)}, false);
    EXPECT_TRUE(view_->isHidden());
    EXPECT_FALSE(view_->isVisible());
    view_->setParent(&bar_);
    QApplication::processEvents();
    EXPECT_FALSE(view_->isHidden()) << "a bar that takes the view shows it";
    view_->setParent(nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(view_->isHidden()) << "handed back, it hides";
    EXPECT_FALSE(view_->isVisible());
}

TEST_F(NextEventViewTest, WithoutAnItemTheViewIsHiddenAndHasNoLength) {
    show({});
    Recorder width(view_->widthObservable());
    EXPECT_TRUE(view_->isHidden());
    EXPECT_EQ(width.last(), 0);
}

TEST_F(NextEventViewTest, TheItemsLengthIsTheStripLessTen) {
    show({event("Stand-up", EventStatus::accepted)});
    Recorder width(view_->widthObservable());
    EXPECT_FALSE(view_->isHidden());
    EXPECT_EQ(view_->strip()->height(), 20);
    EXPECT_EQ(view_->colorBar()->size(), QSize(3, 16));
    EXPECT_EQ(view_->titleLabel()->text(), "Stand-up");
    EXPECT_EQ(view_->timeLabel()->text(), "in 1h");
    EXPECT_EQ(width.last(), view_->strip()->width() - 10);
    EXPECT_EQ(view_->colorBar()->x(), 4) << "content starts one spacing inside the strip";
}

TEST_F(NextEventViewTest, ASqueezedStripCutsTheTitleNeverTheCountdown) {
    show({event("A very long planning meeting title", EventStatus::accepted)});
    const int timeWidth = view_->timeLabel()->sizeHint().width();
    view_->resize(90, 20);
    QApplication::processEvents();
    EXPECT_EQ(view_->timeLabel()->width(), timeWidth);
    EXPECT_LT(view_->titleLabel()->width(), view_->titleLabel()->sizeHint().width());
}

TEST_F(NextEventViewTest, SmallerStripsNeverGiveANegativeLength) {
    show({event("x", EventStatus::accepted)});
    Recorder width(view_->widthObservable());
    view_->strip()->resize(6, 20);
    EXPECT_EQ(width.last(), 0);
}

// A change of the desktop's theme while the program runs reaches the texts in the bar: they
// take the new palette's text colour, as a freshly made view would.
TEST_F(NextEventViewTest, TheTextsFollowAThemeChangeWhileRunning) {
    show({event("Stand-up", EventStatus::accepted)});
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    QApplication::setPalette(dark);
    QApplication::processEvents();
    const QColor title = view_->titleLabel()->palette().color(view_->titleLabel()->foregroundRole());
    const QColor time = view_->timeLabel()->palette().color(view_->timeLabel()->foregroundRole());
    QApplication::setPalette(before);
    EXPECT_EQ(title, QColor(0xee, 0xee, 0xee));
    EXPECT_EQ(time, QColor(0xee, 0xee, 0xee));
}

} // namespace
} // namespace vantor::testing
