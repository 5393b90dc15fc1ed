#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include "grid/view/CalendarView.h"
#include "tests/grid/GridFixture.h"

namespace vantor::testing {
namespace {

using grid::view::CalendarView;

// The application lives from the first test to the end of the run, and goes before Qt's
// own statics do.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "grid_view_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QApplication> application_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

// The grid view over a model on a pinned calendar; the store answers on a queue the test runs.
class CalendarViewTest : public ::testing::Test {
protected:
    void build(Calendar calendar = usCalendar()) {
        dates_ = std::make_shared<FakeDateProvider>(std::move(calendar), day(2026, 3, 15, 10));
        model_ = std::make_unique<CalendarViewModel>(search_.asObservable(), selected_.asObservable(),
                                                     hovered_.asObservable(), enabled_.asObservable(), service_, dates_,
                                                     settings_, center_);
        view_ = std::make_unique<CalendarView>(*model_, hovered_.asObserver(), clicks_.asObserver(),
                                               doubleClicks_.asObserver());
        hoverSeen_ = std::make_unique<Recorder<std::optional<TimePoint>>>(hovered_.asObservable());
        clickSeen_ = std::make_unique<Recorder<TimePoint>>(clicks_.asObservable());
        doubleSeen_ = std::make_unique<Recorder<TimePoint>>(doubleClicks_.asObservable());
        selected_.onNext(day(2026, 3, 20));
        answer();
    }
    void answer() { service_->storeQueue->advanceBy(rx::Duration::zero()); }

    static void enter(QWidget* widget) {
        QEnterEvent event(QPointF(2, 2), widget->mapTo(widget->window(), QPointF(2, 2)),
                          widget->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(widget, &event);
    }
    static void mouse(QWidget* widget, QEvent::Type type) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    std::shared_ptr<FakeDateProvider> dates_;
    std::shared_ptr<FakeGridService> service_ = std::make_shared<FakeGridService>();
    FakeCalendarSettings settings_;
    NotificationCenter center_;
    rx::BehaviorSubject<std::string> search_{std::string()};
    rx::PublishSubject<TimePoint> selected_;
    rx::PublishSubject<std::optional<TimePoint>> hovered_;
    rx::PublishSubject<std::vector<Text>> enabled_;
    rx::PublishSubject<TimePoint> clicks_;
    rx::PublishSubject<TimePoint> doubleClicks_;
    std::unique_ptr<CalendarViewModel> model_;
    std::unique_ptr<CalendarView> view_;
    std::unique_ptr<Recorder<std::optional<TimePoint>>> hoverSeen_;
    std::unique_ptr<Recorder<TimePoint>> clickSeen_;
    std::unique_ptr<Recorder<TimePoint>> doubleSeen_;
};

struct GeometryCase {
    const char* name;
    double scaling;
    bool weekNumbers;
    double cellSize;
    double weekNumberWidth;
};

class GridGeometryTest : public CalendarViewTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GridGeometryTest, CellsAndTheWeekNumberColumnFollowTheScale) {
    const auto& c = GetParam();
    settings_.scaling.onNext(c.scaling);
    settings_.weekNumbers.onNext(c.weekNumbers);
    service_->items = {item("a", day(2026, 3, 20, 9), day(2026, 3, 20, 10)),
                       item("b", day(2026, 3, 20, 11), day(2026, 3, 20, 12), EventType::event(EventStatus::accepted),
                            calendarModel("b", "A", "b", Color::rgba(0, 0.5, 1)))};
    build();
    EXPECT_DOUBLE_EQ(view_->cellSize(), c.cellSize);
    EXPECT_NEAR(view_->weekNumberColumnWidth(), c.weekNumberWidth, 1e-9);
    EXPECT_EQ(view_->weekNumbersShown(), c.weekNumbers);
    EXPECT_EQ(view_->weekNumberCell(0)->isVisibleTo(view_.get()), c.weekNumbers);
    EXPECT_EQ(view_->header(0)->label()->text(), "S") << "Sunday first";
    EXPECT_EQ(view_->header(6)->label()->text(), "S");

    const QRectF first = view_->dayCellRect(0);
    EXPECT_NEAR(first.x(), c.weekNumberWidth, 1e-9);
    EXPECT_DOUBLE_EQ(first.y(), c.cellSize);
    EXPECT_DOUBLE_EQ(first.width(), c.cellSize);
    EXPECT_NEAR(view_->dayCell(0)->width(), c.cellSize, 1.0);
    EXPECT_NEAR(view_->dayCell(41)->geometry().right() + 1, c.weekNumberWidth + 7 * c.cellSize, 0.5);
    EXPECT_EQ(view_->size(), QSize(static_cast<int>(std::lround(c.weekNumberWidth + 7 * c.cellSize)),
                                   static_cast<int>(std::lround(7 * c.cellSize))));

    // Sunday and Saturday highlighted, Sunday first: two one-column bands over the week rows.
    const auto& bands = view_->highlightBands();
    ASSERT_EQ(bands.size(), 2U);
    EXPECT_NEAR(bands[0].x(), c.weekNumberWidth, 1e-9);
    EXPECT_NEAR(bands[1].x(), 6 * c.cellSize + c.weekNumberWidth, 1e-9);
    EXPECT_DOUBLE_EQ(bands[0].width(), c.cellSize);
    EXPECT_DOUBLE_EQ(bands[0].y(), c.cellSize) << "below the header row";
    EXPECT_DOUBLE_EQ(bands[0].height(), 6 * c.cellSize);

    view_->show();
    const QString file = QDir::temp().filePath(QString("vantor-grid-%1.png").arg(c.name));
    ASSERT_TRUE(view_->grab().save(file)) << file.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, GridGeometryTest,
                         ::testing::Values(GeometryCase{"Scale10", 1.0, false, 25, 0},
                                           GeometryCase{"Scale10WeekNumbers", 1.0, true, 25, 21.25},
                                           GeometryCase{"Scale12", 1.2, false, 32, 0},
                                           GeometryCase{"Scale12WeekNumbers", 1.2, true, 32, 27.2}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CalendarViewTest, WithMondayFirstTheWeekendIsOneTwoColumnBandAndClearingRemovesIt) {
    settings_.weekNumbers.onNext(true);
    build(germanCalendar());
    const auto& bands = view_->highlightBands();
    ASSERT_EQ(bands.size(), 1U);
    EXPECT_DOUBLE_EQ(bands[0].x(), 5 * 25 + 21.25);
    EXPECT_DOUBLE_EQ(bands[0].width(), 50);
    settings_.highlighted.onNext({});
    EXPECT_TRUE(view_->highlightBands().empty());
    settings_.highlighted.onNext({3});
    settings_.scaling.onNext(1.2);
    ASSERT_EQ(view_->highlightBands().size(), 1U);
    EXPECT_NEAR(view_->highlightBands()[0].x(), 2 * 32 + 27.2, 1e-9) << "Wednesday, third from Monday, at the new size";
}

TEST_F(CalendarViewTest, ADoubleClickIsOneClickAndOneDoubleClick) {
    build();
    auto* cell = view_->dayCell(19); // 20 March
    mouse(cell, QEvent::MouseButtonPress);
    mouse(cell, QEvent::MouseButtonRelease);
    mouse(cell, QEvent::MouseButtonDblClick);
    mouse(cell, QEvent::MouseButtonRelease);
    EXPECT_EQ(clickSeen_->values, (std::vector<TimePoint>{day(2026, 3, 20)}));
    EXPECT_EQ(doubleSeen_->values, (std::vector<TimePoint>{day(2026, 3, 20)}));
}

// The shell's first subscriber selects the clicked day, which moves the grid to that day's
// month and gives the clicked cell another date before later subscribers hear of the click.
TEST_F(CalendarViewTest, AClickOnADayOfAnotherMonthSendsThatDayToEverySubscriber) {
    build();
    rx::DisposeBag bag;
    const auto select = [this](const TimePoint& date) {
        selected_.onNext(date);
        answer();
    };
    clicks_.subscribe(select).disposedBy(bag);
    doubleClicks_.subscribe(select).disposedBy(bag);
    const Recorder<TimePoint> clicked(clicks_.asObservable());
    const Recorder<TimePoint> doubleClicked(doubleClicks_.asObservable());
    auto* cell = view_->dayCell(41); // 11 April in the March grid
    ASSERT_EQ(cell->dayText(), "11");

    mouse(cell, QEvent::MouseButtonPress);
    mouse(cell, QEvent::MouseButtonRelease);
    ASSERT_EQ(cell->dayText(), "9") << "the grid shows April now; the cell is 9 May";
    mouse(view_->dayCell(0), QEvent::MouseButtonDblClick); // 29 March in the April grid

    EXPECT_EQ(clicked.values, (std::vector<TimePoint>{day(2026, 4, 11)}));
    EXPECT_EQ(doubleClicked.values, (std::vector<TimePoint>{day(2026, 3, 29)}));
}

TEST_F(CalendarViewTest, ThePointerMovesTheHoverAndLeavingTheDayAreaClearsIt) {
    build();
    enter(view_->dayCell(3));
    enter(view_->dayCell(4));
    EXPECT_EQ(hoverSeen_->values, (std::vector<std::optional<TimePoint>>{day(2026, 3, 4), day(2026, 3, 5)}))
        << "from cell to cell only the new day";
    enter(view_->header(2));
    EXPECT_EQ(hoverSeen_->last(), std::nullopt);
    enter(view_->dayCell(10));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view_.get(), &leave);
    EXPECT_EQ(hoverSeen_->last(), std::nullopt);
    settings_.weekNumbers.onNext(true);
    enter(view_->dayCell(10));
    enter(view_->weekNumberCell(1));
    EXPECT_EQ(hoverSeen_->last(), std::nullopt);
}

TEST_F(CalendarViewTest, DotsStayInsideTheCellHowEverManyCalendars) {
    std::vector<EventModel> items;
    for (int i = 0; i < 30; ++i) {
        const std::string id = "c" + std::to_string(i);
        items.push_back(item("x", day(2026, 3, 20, 9), day(2026, 3, 20, 10), EventType::event(EventStatus::accepted),
                             calendarModel(id.c_str(), "A", id.c_str(), Color::rgba(i / 30.0, 0.2, 0.6))));
    }
    service_->items = items;
    build();
    auto* cell = view_->dayCell(19);
    EXPECT_EQ(cell->dotColors().size(), 30U);
    const auto rects = cell->dotRects();
    EXPECT_FALSE(rects.empty());
    EXPECT_LT(rects.size(), 30U);
    EXPECT_TRUE(cell->moreRect().has_value()) << "a sign that more calendars have items";
    for (const auto& r : rects) {
        EXPECT_TRUE(QRectF(cell->rect()).contains(r)) << r.x() << "," << r.y();
    }
    EXPECT_TRUE(view_->dayCell(18)->dotRects().empty()) << "a day without items draws no dot";
}

struct CrowdedDayCase {
    const char* name;
    int calendars;
    double scaling;
    std::size_t dots;
    bool showsMore;
};

class CrowdedDayTest : public CalendarViewTest, public ::testing::WithParamInterface<CrowdedDayCase> {};

// Every calendar with an item that day has its dot, up to ten at the default size; the dots
// stay inside the border, never on each other, and below the number.
TEST_P(CrowdedDayTest, EveryCalendarShowsUpToTenThenAPlus) {
    const auto& c = GetParam();
    std::vector<EventModel> items;
    for (int i = 0; i < c.calendars; ++i) {
        const std::string id = "c" + std::to_string(i);
        items.push_back(item("x", day(2026, 3, 20, 9), day(2026, 3, 20, 10), EventType::event(EventStatus::accepted),
                             calendarModel(id.c_str(), "A", id.c_str(), Color::rgba(i / 30.0, 0.2, 0.6))));
    }
    service_->items = items;
    settings_.scaling.onNext(c.scaling);
    build();
    auto* cell = view_->dayCell(19);
    ASSERT_GE(cell->width(), 25);
    const auto rects = cell->dotRects();
    EXPECT_EQ(rects.size(), c.dots);
    EXPECT_EQ(cell->moreRect().has_value(), c.showsMore);
    const double border = 2 * c.scaling;
    const QRectF inside = QRectF(cell->rect()).adjusted(border, border, -border, -border);
    const QFontMetricsF number(cell->label()->font());
    const double baseline = cell->numberRect().top() + number.ascent();
    auto places = rects;
    if (const auto more = cell->moreRect()) {
        places.push_back(*more);
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_TRUE(inside.contains(places[i])) << i << ": " << places[i].x() << "," << places[i].y();
        EXPECT_GE(places[i].top(), baseline) << i;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(places[i].intersects(places[j])) << i << " on " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CrowdedDayTest,
    ::testing::Values(CrowdedDayCase{"one", 1, 1.0, 1, false}, CrowdedDayCase{"four", 4, 1.0, 4, false},
                      CrowdedDayCase{"five", 5, 1.0, 5, false}, CrowdedDayCase{"eight", 8, 1.0, 8, false},
                      CrowdedDayCase{"ten", 10, 1.0, 10, false}, CrowdedDayCase{"twelve", 12, 1.0, 9, true},
                      CrowdedDayCase{"eightLarger", 8, 1.2, 8, false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CalendarViewTest, DaysOfOtherMonthsAreFadedAndTodayHasTheAccentBorder) {
    build();
    EXPECT_EQ(view_->dayCell(0)->dayText(), "1");
    EXPECT_DOUBLE_EQ(view_->dayCell(0)->numberAlpha(), 1.0);
    EXPECT_EQ(view_->dayCell(41)->dayText(), "11");
    EXPECT_DOUBLE_EQ(view_->dayCell(41)->numberAlpha(), 0.3);
    EXPECT_EQ(view_->dayCell(14)->border(), CellBorderColor::accent);
    EXPECT_EQ(view_->dayCell(19)->border(), CellBorderColor::secondaryLabel);
    settings_.scaling.onNext(1.2);
    EXPECT_DOUBLE_EQ(view_->dayCell(0)->scaling(), 1.2);
}

TEST_F(CalendarViewTest, DayAndWeekNumbersAreWrittenInTheDigitsOfTheLocale) {
    struct Case {
        const char* locale;
        const char* today; // the number of 15 March
        char16_t zero;     // the locale's digit zero
    };
    const Case cases[] = {
        {"de_DE", "15", u'0'},
        {"ar_EG", "\u0661\u0665", u'\u0660'}, // Arabic-Indic digits, as in the month's title
        {"fa_IR", "\u06F1\u06F5", u'\u06F0'}, // Extended Arabic-Indic digits
    };
    settings_.weekNumbers.onNext(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        build(Calendar::make("gregorian", c.locale, berlin()));
        std::optional<QString> today;
        for (std::size_t n = 0; n < 42; ++n) {
            if (view_->dayCell(n)->border() == CellBorderColor::accent) {
                today = view_->dayCell(n)->dayText();
            }
        }
        EXPECT_EQ(today, QString::fromUtf8(c.today));
        for (std::size_t row = 0; row < 6; ++row) {
            const QString week = view_->weekNumberCell(row)->label()->text();
            ASSERT_FALSE(week.isEmpty());
            for (const QChar digit : week) {
                EXPECT_TRUE(digit.unicode() >= c.zero && digit.unicode() <= c.zero + 9) << week.toStdString();
            }
        }
    }
}

TEST_F(CalendarViewTest, HiddenWeekNumbersKeepTheirLastValuesAndShowFreshOnesAgain) {
    settings_.weekNumbers.onNext(true);
    build();
    EXPECT_EQ(view_->weekNumberCell(0)->label()->text(), "10");
    settings_.weekNumbers.onNext(false);
    selected_.onNext(day(2026, 5, 20));
    answer();
    EXPECT_EQ(view_->weekNumberCell(0)->label()->text(), "10");
    settings_.weekNumbers.onNext(true);
    EXPECT_EQ(view_->weekNumberCell(0)->label()->text(), "18");
}

} // namespace
} // namespace vantor::testing
