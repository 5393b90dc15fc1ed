// The details popover on a small screen (800x600, the offscreen platform's only screen in
// this binary): it stays on the screen and long notes scroll inside it.
#include <gtest/gtest.h>

#include <string>

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include "controls/Popover.h"
#include "core/streams/SecondTicks.h"
#include "events/view/EventDetailsView.h"
#include "events/view/EventView.h"
#include "tests/controls/QtApp.h"
#include "tests/events/EventsFixture.h"
#include "tests/events/NotesGeometry.h"
#include "tests/support/OffscreenScreens.h"

namespace vantor::testing {
namespace {

constexpr QSize smallScreen{800, 600};

// The application on one offscreen screen of smallScreen's size.
void smallScreenApp() {
    static const bool configured = [] {
        test::useOffscreenScreens(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": )" +
                                  std::to_string(smallScreen.width()) + R"(, "height": )" +
                                  std::to_string(smallScreen.height()) +
                                  R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        return true;
    }();
    (void)configured;
    tests::qtApp();
}

TEST(EventDetailsOnASmallScreen, LongNotesScrollInsideAPopoverThatStaysOnTheScreen) {
    smallScreenApp();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(screen.size(), smallScreen);
    VirtualDay day(8);
    auto event = timed("Planning", day.today(14), day.today(15));
    event.id = "work/planning.ics";
    event.type = EventType::event(EventStatus::pending);
    event.location = Text("Room 4.12, second floor");
    std::string notes;
    for (int i = 0; i < 12; ++i) {
        notes += longNotes() + "\n";
    }
    event.notes = Text(notes);
    const auto row = std::make_shared<const EventViewModel>(event, day.dateProvider, day.calendarService, day.workspace,
                                                            day.settings, day.isShowingDetails.asObserver(), true,
                                                            day.scheduler, wholeSecondTicks(day.scheduler));
    eventviews::EventView anchor(row);
    anchor.setFixedWidth(280);
    anchor.move(screen.right() - 300, 300);
    anchor.show();
    const QPointer<controls::Popover> popover = eventviews::showEventDetails(anchor, row->makeDetailsViewModel());
    ASSERT_TRUE(popover);
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(VANTOR_RENDER_DIR));
    popover->grab().save(QStringLiteral(VANTOR_RENDER_DIR "/event_details_small_screen.png"));

    EXPECT_TRUE(screen.contains(popover->geometry())) << "on the screen";
    auto& details = static_cast<eventviews::EventDetailsView&>(popover->content());
    ASSERT_NE(details.optionsButton(), nullptr);
    EXPECT_TRUE(popover->rect().contains(
        QRect(details.optionsButton()->mapTo(popover, QPoint(0, 0)), details.optionsButton()->size())))
        << "the answer stays in reach";
    QTextBrowser& notesView = *details.notesView();
    const QScrollArea* column = nullptr; // the details column's, around the notes
    for (QWidget* up = notesView.parentWidget(); up != nullptr && column == nullptr; up = up->parentWidget()) {
        column = qobject_cast<QScrollArea*>(up);
    }
    ASSERT_NE(column, nullptr);
    QScrollBar& bar = *column->verticalScrollBar();
    EXPECT_GT(bar.maximum(), 0) << "the notes scroll";
    const NotesGeometry geometry = notesGeometry(notesView);
    EXPECT_LE(geometry.widestLine, geometry.visibleWidth) << "beside the scroll bar too";
    EXPECT_LE(geometry.textHeight, geometry.viewportHeight);

    bar.setValue(bar.maximum());
    QCoreApplication::processEvents();
    popover->grab().save(QStringLiteral(VANTOR_RENDER_DIR "/event_details_small_screen_scrolled.png"));
    const QWidget& shown = *column->viewport();
    EXPECT_LE(notesView.mapTo(&shown, QPoint(0, notesView.height())).y(), shown.height())
        << "the end of the notes scrolls into view";
    popover->close();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !popover;
    }));
}

} // namespace
} // namespace vantor::testing

namespace {

[[maybe_unused]] const bool applicationEnds = vantor::tests::endApplicationAfterTheTests();

} // namespace
