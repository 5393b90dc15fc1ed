// The list, its rows and the details popover, offscreen on virtual time: the geometry and
// styles that matter, the guarded row, the replaceable alert, and renders to look at.
#include <gtest/gtest.h>

#include <functional>

#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "controls/DisplayText.h"
#include "controls/Popover.h"
#include "controls/PopoverBackground.h"
#include "controls/TruncatingLabel.h"
#include "core/streams/SecondTicks.h"
#include "events/view/ActionAlert.h"
#include "events/view/EventDetailsView.h"
#include "events/view/EventListView.h"
#include "events/view/EventView.h"
#include "platform/rx/PublishSubject.h"
#include "tests/controls/QtApp.h"
#include "tests/events/EventsFixture.h"
#include "tests/events/NotesGeometry.h"
#include "tests/support/StripedBackdrop.h"

namespace vantor::testing {
namespace {

using eventviews::EventView;

void save(QWidget& widget, const char* name) {
    QDir().mkpath(QStringLiteral(VANTOR_RENDER_DIR));
    widget.grab().save(QStringLiteral(VANTOR_RENDER_DIR "/%1.png").arg(QLatin1String(name)));
}

std::shared_ptr<const EventViewModel> rowModel(VirtualDay& day, const EventModel& event, bool showsToday = true) {
    return std::make_shared<const EventViewModel>(event, day.dateProvider, day.calendarService, day.workspace,
                                                  day.settings, day.isShowingDetails.asObserver(), showsToday,
                                                  day.scheduler, wholeSecondTicks(day.scheduler));
}

std::unique_ptr<EventView> shownRow(VirtualDay& day, const EventModel& event, int width = 280) {
    auto view = std::make_unique<EventView>(rowModel(day, event));
    view->setFixedWidth(width);
    view->adjustSize();
    view->show();
    QCoreApplication::processEvents();
    return view;
}

TEST(EventRowView, EmptySubtitleWithoutLinkHidesTheLineAndTheRowIsShorter) {
    tests::qtApp();
    VirtualDay day(8);
    auto plain = timed("Standup", day.today(9), day.today(10));
    auto located = plain;
    located.location = Text("Room 4");
    const auto bare = shownRow(day, plain);
    const auto full = shownRow(day, located);
    EXPECT_TRUE(bare->subtitleLine().isHidden());
    EXPECT_FALSE(full->subtitleLine().isHidden());
    EXPECT_LT(bare->height(), full->height());
    EXPECT_GE(bare->height(), bare->title().sizeHint().height() + bare->duration().sizeHint().height());
}

TEST(EventRowView, ALongSubtitleEndsInAnEllipsisInsideTheRow) {
    tests::qtApp();
    VirtualDay day(8);
    auto event = timed("Standup", day.today(9), day.today(10));
    event.location = Text("Conference room Mammoth, building West, third floor by the kitchen");
    const auto row = shownRow(day, event, 220);
    const QLabel& subtitle = row->subtitle();
    ASSERT_FALSE(subtitle.isHidden());
    EXPECT_TRUE(subtitle.text().endsWith(QChar(0x2026))) << "cut at the tail: " << subtitle.text().toStdString();
    EXPECT_LE(subtitle.fontMetrics().horizontalAdvance(subtitle.text()), subtitle.contentsRect().width())
        << "no letter cut through";

    // The row shows another item (a new list reuses it): the new subtitle, whole when it fits.
    auto shorter = event;
    shorter.location = Text("Room 4");
    row->setViewModel(rowModel(day, shorter));
    QCoreApplication::processEvents();
    EXPECT_EQ(row->subtitle().text(), QStringLiteral("Room 4"));
}

TEST(EventRowView, ColourBarIsBorderedOnlyForMaybe) {
    tests::qtApp();
    VirtualDay day(8);
    auto event = timed("Sync", day.today(9), day.today(10));
    struct Case {
        const char* name;
        EventStatus status;
        EventBarStyle style;
    };
    for (const Case& c : {Case{"maybe", EventStatus::maybe, EventBarStyle::bordered},
                          Case{"accepted", EventStatus::accepted, EventBarStyle::filled},
                          Case{"pending", EventStatus::pending, EventBarStyle::filled}}) {
        event.type = EventType::event(c.status);
        const auto view = shownRow(day, event);
        EXPECT_EQ(view->colorBar().barStyle(), c.style) << c.name;
        EXPECT_EQ(view->colorBar().width(), 4) << c.name;
    }
}

TEST(EventRowView, DeclinedIsStruckAndFadedBirthdayNeverFades) {
    tests::qtApp();
    VirtualDay day(20);
    auto declined = timed("Offsite", day.today(9), day.today(10));
    declined.type = EventType::event(EventStatus::declined);
    const auto declinedView = shownRow(day, declined);
    EXPECT_TRUE(declinedView->title().font().strikeOut());
    EXPECT_DOUBLE_EQ(declinedView->opacity(), 0.5);

    auto birthday = allDay("Ann", day.march(2), day.march(3));
    birthday.type = EventType::birthday();
    const auto birthdayView = shownRow(day, birthday);
    EXPECT_DOUBLE_EQ(birthdayView->opacity(), 1.0);
    EXPECT_TRUE(birthdayView->progressLine().isHidden());
}

TEST(EventRowView, ProgressLineStaysWithinTheRow) {
    tests::qtApp();
    VirtualDay day(9, 59, 59);
    const auto view = shownRow(day, timed("Talk", day.today(10), day.today(10, 0, 10)));
    day.advanceTo(day.today(10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->progressLine().isVisible());
    EXPECT_EQ(view->progressLine().y(), 1);
    day.advanceTo(day.today(10, 0, 10));
    QCoreApplication::processEvents();
    EXPECT_LE(view->progressLine().geometry().bottom(), view->height() - 1);
    EXPECT_GE(view->progressLine().y(), view->height() - 2);
    day.advanceTo(day.today(10, 0, 12));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->progressLine().isHidden());
}

// A row the list gives another item looks and acts as a row made for that item: nothing of
// the previous item's title, colour, bar, icon, stripes, fading, progress, link, hover or
// focus ring stays, and its streams move the row no more.
TEST(EventRowView, ARowGivenAnotherItemLooksAndActsAsANewRowForIt) {
    tests::qtApp();
    const VirtualDay day(10, 30); // for the items' times; each case runs on a clock of its own
    auto running = timed("Design review with a longer title that wraps", day.today(10), day.today(11));
    running.url = Url::parse("https://meet.google.com/abc-defg-hij");
    auto invitation = timed("Invite", day.today(14), day.today(15), homeCalendar());
    invitation.id = "work/invite.ics";
    invitation.type = EventType::event(EventStatus::pending);
    auto declined = timed("Offsite", day.today(9), day.today(10));
    declined.type = EventType::event(EventStatus::declined);
    auto maybe = timed("Lunch", day.today(10, 15), day.today(13), homeCalendar());
    maybe.type = EventType::event(EventStatus::maybe);
    maybe.location = Text("Canteen");
    const auto due = reminder(day, "Call back", day.today(16));
    const auto later = timed("Planning", day.today(14), day.today(15));
    auto birthday = allDay("Ann", day.march(2), day.march(3));
    birthday.type = EventType::birthday();
    struct Case {
        const char* name;
        EventModel before;
        EventModel after;
    };
    for (const Case& c :
         {Case{"running with a link, then declined", running, declined},
          Case{"running with a link, then later", running, later},
          Case{"invitation, then running", invitation, running},
          Case{"reminder, then maybe with a location", due, maybe}, Case{"declined, then birthday", declined, birthday},
          Case{"birthday, then invitation", birthday, invitation}}) {
        VirtualDay clock(10, 30);
        auto reused = shownRow(clock, c.before);
        reused->setFocus(Qt::TabFocusReason);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), reused->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(reused.get(), &enter);
        ASSERT_TRUE(reused->isHovered()) << c.name;
        QCursor::setPos(reused->mapToGlobal(QPoint(-40, -40))); // the pointer has gone
        reused->setViewModel(rowModel(clock, c.after));
        reused->adjustSize();
        QCoreApplication::processEvents();
        const auto made = shownRow(clock, c.after);
        const auto sameAsMade = [&](const char* when) {
            const std::string what = std::string(c.name) + ", " + when;
            EXPECT_EQ(reused->title().text(), made->title().text()) << what;
            EXPECT_EQ(reused->title().font().strikeOut(), made->title().font().strikeOut()) << what;
            EXPECT_EQ(reused->colorBar().color(), made->colorBar().color()) << what;
            EXPECT_EQ(reused->colorBar().barStyle(), made->colorBar().barStyle()) << what;
            EXPECT_EQ(reused->showsStripes(), made->showsStripes()) << what;
            EXPECT_DOUBLE_EQ(reused->opacity(), made->opacity()) << what;
            EXPECT_EQ(reused->progressLine().isHidden(), made->progressLine().isHidden()) << what;
            EXPECT_EQ(reused->linkButton().isHidden(), made->linkButton().isHidden()) << what;
            EXPECT_EQ(reused->subtitleLine().isHidden(), made->subtitleLine().isHidden()) << what;
            EXPECT_EQ(reused->hasContextMenu(), made->hasContextMenu()) << what;
            EXPECT_FALSE(reused->isHovered()) << what;
            EXPECT_FALSE(reused->showsFocusRing()) << what;
            ASSERT_EQ(reused->size(), made->size()) << what;
            EXPECT_EQ(reused->grab().toImage(), made->grab().toImage()) << what;
        };
        sameAsMade("at once");
        clock.advanceTo(clock.today(11, 0, 2));
        QCoreApplication::processEvents();
        sameAsMade("after the running item's end");
    }
}

TEST(EventRowView, PendingInvitationShowsStripesUntilItsBackgroundChanges) {
    tests::qtApp();
    VirtualDay day(9, 59, 59);
    auto invitation = timed("Invite", day.today(10), day.today(11));
    invitation.type = EventType::event(EventStatus::pending);
    const auto view = shownRow(day, invitation);
    EXPECT_TRUE(view->showsStripes());
    day.advanceTo(day.today(10, 0, 1));
    EXPECT_FALSE(view->showsStripes());
}

TEST(EventRowView, LinkButtonOpensOnlyCalendarLinks) {
    tests::qtApp();
    VirtualDay day(8);
    auto web = timed("Web", day.today(9), day.today(10));
    web.url = Url::parse("https://example.org/agenda");
    auto local = web;
    local.url = Url::parse("file:///etc/passwd");
    const auto webView = shownRow(day, web);
    const auto localView = shownRow(day, local);
    const_cast<controls::ImageButton&>(webView->linkButton()).click();
    if (localView->linkButton().isVisible()) {
        const_cast<controls::ImageButton&>(localView->linkButton()).click();
    }
    EXPECT_EQ(day.workspace->opened, std::vector<std::string>{"https://example.org/agenda"});
}

TEST(EventRowView, ARowGoneWhileItsDetailsAreOpenIsNotTouched) {
    tests::qtApp();
    VirtualDay day(8);
    auto row = shownRow(day, timed("Review", day.today(9), day.today(10)));
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(20, 5));
    QCoreApplication::processEvents();
    const QPointer<controls::Popover> popover = row->detailsPopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(day.isShowingDetails.value());
    QTest::mouseClick(row.get(), Qt::LeftButton, {}, QPoint(20, 5)); // a second click opens no second popover
    EXPECT_TRUE(row->detailsPopover() == popover || !row->detailsPopover());

    row.reset(); // the list was rebuilt
    popover->close();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(popover);
    EXPECT_FALSE(day.isShowingDetails.value());
}

// The menu's items as titles, "-" for a separator.
std::vector<std::string> titlesOf(const QMenu& menu) {
    std::vector<std::string> titles;
    for (const QAction* action : menu.actions()) {
        titles.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return titles;
}

QAction* actionTitled(const QMenu& menu, const char* title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == QLatin1String(title)) {
            return action;
        }
    }
    ADD_FAILURE() << "no menu item " << title;
    return nullptr;
}

// Lets posted events (closing, deferred deletion) and the service's answers come through.
bool settle(const std::function<bool()>& done) {
    return QTest::qWaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done();
    });
}

void rightClick(QWidget& row, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, row.mapToGlobal(at));
    QCoreApplication::sendEvent(&row, &event);
}

// Collects the replaceable alert's messages while it lives.
struct AlertRecorder {
    AlertRecorder() :
          previous(eventviews::setActionAlert(
              [this](QWidget*, const std::string& message) { messages.push_back(message); })) {}
    ~AlertRecorder() { eventviews::setActionAlert(previous); }
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    std::vector<std::string> messages;
    eventviews::ActionAlert previous;
};

EventModel invitation(const VirtualDay& day) {
    auto event = timed("Planning", day.today(14), day.today(15));
    event.id = "work/planning.ics";
    event.type = EventType::event(EventStatus::pending);
    return event;
}

TEST(EventRowContextMenu, RightClickOpensTheItemsMenuAtThePointer) {
    tests::qtApp();
    VirtualDay day(8);
    struct Case {
        const char* name;
        EventModel item;
        std::vector<std::string> titles;
    };
    auto birthday = allDay("Ann", day.march(2), day.march(3));
    birthday.type = EventType::birthday();
    for (const Case& c : {Case{"invitation", invitation(day), {"Open", "-", "Accept", "Maybe", "Decline"}},
                          Case{"birthday", birthday, {"Open"}},
                          Case{"reminder",
                               reminder(day, "Pay rent", day.today(9)),
                               {"Open", "-", "Complete", "-", "Remind in 5 minutes", "Remind in 15 minutes",
                                "Remind in 30 minutes", "Remind in 1 hour", "Remind tomorrow"}}}) {
        const auto row = shownRow(day, c.item);
        row->move(100, 100);
        EXPECT_EQ(row->contextMenu(), nullptr) << c.name; // nothing built before it is needed
        rightClick(*row, QPoint(30, 6));
        QMenu* menu = row->contextMenu();
        ASSERT_NE(menu, nullptr) << c.name;
        EXPECT_TRUE(menu->isVisible()) << c.name;
        EXPECT_EQ(menu->pos(), row->mapToGlobal(QPoint(30, 6))) << c.name;
        EXPECT_EQ(titlesOf(*menu), c.titles) << c.name;
        EXPECT_EQ(row->detailsPopover(), nullptr) << c.name; // a right click opens no details
        menu->hide();
    }
}

TEST(EventRowContextMenu, MenuKeyOpensItBelowTheFocusedRow) {
    tests::qtApp();
    VirtualDay day(8);
    const auto row = shownRow(day, invitation(day));
    row->move(100, 100);
    EXPECT_EQ(row->focusPolicy(), Qt::TabFocus);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), row->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(row.get(), &event);
    ASSERT_NE(row->contextMenu(), nullptr);
    EXPECT_TRUE(row->contextMenu()->isVisible());
    EXPECT_EQ(row->contextMenu()->pos(), row->mapToGlobal(QPoint(0, row->height())));
    row->contextMenu()->hide();
}

TEST(EventRowContextMenu, AcceptReachesTheCalendarServiceAndOpenIsReported) {
    tests::qtApp();
    VirtualDay day(8);
    const auto row = shownRow(day, invitation(day));
    QSignalSpy opened(row.get(), &EventView::itemOpened);
    rightClick(*row, QPoint(30, 6));
    ASSERT_NE(row->contextMenu(), nullptr);
    actionTitled(*row->contextMenu(), "Accept")->trigger();
    ASSERT_EQ(day.calendarService->statusChanges.size(), 1U);
    EXPECT_EQ(day.calendarService->statusChanges[0].id, "work/planning.ics");
    EXPECT_EQ(day.calendarService->statusChanges[0].start, day.today(14));
    EXPECT_EQ(day.calendarService->statusChanges[0].status, EventStatus::accepted);
    actionTitled(*row->contextMenu(), "Open")->trigger();
    EXPECT_TRUE(settle([&] { return opened.count() == 1; }));
    ASSERT_EQ(day.workspace->opened.size(), 1U);
    EXPECT_EQ(day.workspace->opened[0], "ical://ekevent/work%2Fplanning.ics?method=show&options=more");
}

TEST(EventRowContextMenu, AFailedActionIsShownThroughTheAlert) {
    tests::qtApp();
    VirtualDay day(8);
    AlertRecorder alerts;
    day.calendarService->failure = "Event not found";
    const auto row = shownRow(day, invitation(day));
    rightClick(*row, QPoint(30, 6));
    ASSERT_NE(row->contextMenu(), nullptr);
    actionTitled(*row->contextMenu(), "Decline")->trigger();
    EXPECT_TRUE(settle([&] { return !alerts.messages.empty(); }));
    EXPECT_EQ(alerts.messages, std::vector<std::string>{"Event not found"});
}

TEST(EventListViewTest, PassesOnARowsOpenedItem) {
    tests::qtApp();
    VirtualDay day(8);
    rx::PublishSubject<FocusedDay> focused;
    auto model = std::make_shared<EventListViewModel>(focused.asObservable(), day.isShowingDetails, day.dateProvider,
                                                      day.calendarService, day.workspace, day.settings, day.scheduler);
    EventListView list(model);
    QSignalSpy opened(&list, &EventListView::itemOpened);
    QSignalSpy changed(&list, &EventListView::contentChanged);
    list.setFixedWidth(280);
    list.show();
    focused.onNext(FocusedDay{day.today(0), EventList({invitation(day)})});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GT(list.preferredHeight(280), 0);
    auto* row = list.findChild<EventView*>();
    ASSERT_NE(row, nullptr);
    const int atOnce = list.preferredHeight(280); // right after the new list, as the shell asks
    EXPECT_GT(atOnce, row->heightForWidth(280));  // the section header and the row
    QCoreApplication::processEvents();
    EXPECT_EQ(atOnce, list.heightForWidth(280));
    rightClick(*row, QPoint(30, 6));
    actionTitled(*row->contextMenu(), "Open")->trigger();
    EXPECT_TRUE(settle([&] { return opened.count() == 1; }));
}

// The list scrolls (its scroll area moves it) under a pointer that stays where it was: the row
// that was under the pointer is not any more, and Qt sends it no leave event.
TEST(EventListViewTest, AScrollUnderAStillPointerTakesTheHoverOffTheRowItLeft) {
    tests::qtApp();
    VirtualDay day(8);
    rx::PublishSubject<FocusedDay> focused;
    auto model = std::make_shared<EventListViewModel>(focused.asObservable(), day.isShowingDetails, day.dateProvider,
                                                      day.calendarService, day.workspace, day.settings, day.scheduler);
    QWidget panel;
    auto& list = *new EventListView(model);
    list.setParent(&panel);
    panel.resize(280, 400);
    list.setFixedWidth(280);
    panel.show();
    focused.onNext(FocusedDay{
        day.today(0), EventList({timed("a", day.today(9), day.today(10)), timed("b", day.today(11), day.today(12))})});
    list.adjustSize();
    QCoreApplication::processEvents();
    const auto rows = list.findChildren<EventView*>();
    ASSERT_EQ(rows.size(), 2);
    EventView& first = *rows[0];
    const QPoint pointer = first.mapToGlobal(QPoint(20, first.height() / 2));
    QCursor::setPos(pointer);
    QEnterEvent enter(QPointF(20, 2), first.mapTo(&panel, QPointF(20, 2)), QPointF(pointer));
    QApplication::sendEvent(&first, &enter);
    ASSERT_TRUE(first.isHovered());

    list.move(0, -first.height() - 40); // scrolled down past the first row
    EXPECT_FALSE(first.isHovered()) << "the pointer is over another row now";
    EXPECT_EQ(QCursor::pos(), pointer) << "the pointer did not move";
}

// Focus that comes with opening the popover is not drawn; focus from the keyboard gets a ring,
// never the hover's fill.
TEST(EventRowView, KeyboardFocusIsARingAndOpeningFocusShowsNothing) {
    tests::qtApp();
    VirtualDay day(8);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new EventView(rowModel(day, invitation(day)));
    auto* second = new EventView(rowModel(day, invitation(day)));
    column->addWidget(first);
    column->addWidget(second);
    window.resize(280, 200);
    window.show();
    QCoreApplication::processEvents();
    const QImage plain = first->grab().toImage();

    first->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(first->showsFocusRing());
    EXPECT_FALSE(first->isHovered());
    EXPECT_EQ(first->grab().toImage(), plain) << "the row looks as it did before";

    second->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(second->showsFocusRing());
    EXPECT_FALSE(second->isHovered());
    EXPECT_NE(second->grab().toImage(), first->grab().toImage());
}

// Opens the details popover of the row with a click and gives its content.
eventviews::EventDetailsView* openDetails(EventView& row) {
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, 5));
    QCoreApplication::processEvents();
    if (!row.detailsPopover()) {
        ADD_FAILURE() << "no details popover";
        return nullptr;
    }
    return qobject_cast<eventviews::EventDetailsView*>(&row.detailsPopover()->content());
}

TEST(EventDetailsContextMenu, OptionsButtonOpensTheMenuBelowItAndAcceptClosesThePopover) {
    tests::qtApp();
    VirtualDay day(8);
    const auto row = shownRow(day, invitation(day));
    row->move(450, 200);
    auto* details = openDetails(*row);
    ASSERT_NE(details, nullptr);
    const QPointer<controls::Popover> popover = row->detailsPopover();
    QPushButton* options = details->optionsButton();
    ASSERT_NE(options, nullptr);
    options->click();
    QMenu* menu = details->optionsMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), options->mapToGlobal(QPoint(0, options->height())));
    EXPECT_EQ(titlesOf(*menu), (std::vector<std::string>{"Accept", "Maybe", "Decline"})); // no "Open" here

    actionTitled(*menu, "Accept")->trigger();
    EXPECT_TRUE(settle([&] { return !popover; }));
    ASSERT_EQ(day.calendarService->statusChanges.size(), 1U);
    EXPECT_EQ(day.calendarService->statusChanges[0].status, EventStatus::accepted);
    EXPECT_FALSE(day.isShowingDetails.value());
    EXPECT_TRUE(settle([&] { return openDetails(*row) != nullptr; })); // the row opens details again
    row->detailsPopover()->close();
    settle([&] { return !row->detailsPopover(); });
}

TEST(EventDetailsContextMenu, AFailedActionAlertsAndThePopoverStays) {
    tests::qtApp();
    VirtualDay day(8);
    AlertRecorder alerts;
    day.calendarService->failure = "Event not found";
    const auto row = shownRow(day, reminder(day, "Pay rent", day.today(9)));
    auto* details = openDetails(*row);
    ASSERT_NE(details, nullptr);
    const QPointer<controls::Popover> popover = row->detailsPopover();
    details->optionsButton()->click();
    ASSERT_NE(details->optionsMenu(), nullptr);
    EXPECT_EQ(titlesOf(*details->optionsMenu()).front(), "Complete");
    actionTitled(*details->optionsMenu(), "Complete")->trigger();
    EXPECT_TRUE(settle([&] { return !alerts.messages.empty(); }));
    EXPECT_EQ(alerts.messages, std::vector<std::string>{"Event not found"});
    EXPECT_EQ(day.calendarService->completed, std::vector<std::string>{"Pay rent"});
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    popover->close();
    settle([&] { return !popover; });
}

// The popover over a striped backdrop, as a desktop shows it through a see-through window.
void saveOverABackdrop(QWidget& window, const char* name) {
    QDir().mkpath(QStringLiteral(VANTOR_RENDER_DIR));
    test::overAStripedBackdrop(window.grab().toImage())
        .save(QStringLiteral(VANTOR_RENDER_DIR "/%1.png").arg(QLatin1String(name)));
}

TEST(EventDetailsPopover, TakesTheMaterialOfTheSettingsAlsoWhileOpen) {
    tests::qtApp();
    const controls::SeeThroughCheck previous = controls::setSeeThroughCheck([] { return true; });
    VirtualDay day(8);
    auto event = invitation(day);
    event.location = Text("Room 4.12, second floor");
    event.notes = Text("Agenda: budget, then the design doc.");
    event.participants = {{"Bea Jones", EventStatus::accepted, true, false},
                          {"Me Myself", EventStatus::pending, false, true}};
    const auto row = shownRow(day, event);
    ASSERT_NE(openDetails(*row), nullptr);
    const QPointer<controls::Popover> popover = row->detailsPopover();
    EXPECT_TRUE(settle([&] { return popover->material() == PopoverMaterial::popover; })) << "the settings' material";

    day.settings->material.onNext(PopoverMaterial::hudWindow);
    EXPECT_TRUE(settle([&] { return popover->material() == PopoverMaterial::hudWindow; }))
        << "a change reaches the open popover";
    EXPECT_EQ(popover->background().alpha(), controls::popoverBackgroundAlpha(PopoverMaterial::hudWindow));
    saveOverABackdrop(*popover, "event_details_level_5");
    popover->close();
    settle([&] { return !popover; });
    controls::setSeeThroughCheck(previous);
}

TEST(EventDetailsPopover, OpensBesideItsRowOnTheScreen) {
    tests::qtApp();
    VirtualDay day(8);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QPoint rowAt;
        bool onTheLeft;
    };
    for (const Case& c : {Case{"roomOnTheLeft", QPoint(screen.right() - 300, 200), true},
                          Case{"rowAtTheLeftEdge", QPoint(screen.left(), 200), false},
                          Case{"rowAtTheBottom", QPoint(screen.right() - 300, screen.bottom() - 30), true}}) {
        const auto row = shownRow(day, invitation(day));
        row->move(c.rowAt);
        QCoreApplication::processEvents();
        ASSERT_NE(openDetails(*row), nullptr) << c.name;
        const QRect frame = row->detailsPopover()->geometry();
        // Beside the frame of the row's window (here the row itself).
        const QRect rowFrame = row->window()->frameGeometry();
        if (c.onTheLeft) {
            EXPECT_EQ(frame.right() + 1, rowFrame.left()) << c.name;
        } else {
            EXPECT_EQ(frame.left(), rowFrame.right() + 1) << c.name;
        }
        EXPECT_TRUE(screen.contains(frame)) << c.name;
        row->detailsPopover()->close();
        settle([&] { return !row->detailsPopover(); });
    }
}

TEST(EventDetailsPopover, NotesWrapInsideTheWidthThatShows) {
    tests::qtApp();
    VirtualDay day(8);
    struct Case {
        const char* name;
        std::string notes;
        std::string participant; // a name too long to wrap widens nothing
    };
    for (const Case& c :
         {Case{"longLinesAndALink", longNotes(), ""},
          Case{"htmlWithAWideTable",
               "<p>Agenda</p><table width=\"900\"><tr><td>a cell with a long text that would not fit</td><td>"
               "https://example.org/a/very/long/path/in/a/table/cell</td></tr></table>",
               ""},
          Case{"aLongParticipant", longNotes(), "someone.with.a.very.long.address@engineering.example-company.com"}}) {
        auto event = invitation(day);
        event.location = Text("Room 4.12, second floor");
        event.notes = Text(c.notes);
        if (!c.participant.empty()) {
            event.participants = {{c.participant, EventStatus::accepted, true, false}};
        }
        const auto row = shownRow(day, event);
        row->move(500, 100);
        auto* details = openDetails(*row);
        ASSERT_NE(details, nullptr) << c.name;
        QCoreApplication::processEvents();
        save(*row->detailsPopover(), (std::string("event_details_notes_") + c.name).c_str());
        const NotesGeometry notes = notesGeometry(*details->notesView());
        EXPECT_GT(notes.lines, 3) << c.name;
        EXPECT_LE(notes.widestLine, notes.visibleWidth) << c.name;
        EXPECT_LE(notes.textHeight, notes.viewportHeight) << c.name << ": nothing cut off below";
        EXPECT_LE(row->detailsPopover()->width(), 400) << c.name;
        row->detailsPopover()->close();
        settle([&] { return !row->detailsPopover(); });
    }
}

// The popover may be up to 400 wide: texts that fit on a line of that width take one line,
// and names are not cut, rather than the popover picking a narrow width and wrapping them.
TEST(EventDetailsPopover, GrowsForTextsThatFitRatherThanWrappingOrCuttingThem) {
    tests::qtApp();
    VirtualDay day(8);
    auto event = invitation(day);
    event.title = Text("Quarterly planning with the design team");
    event.location = Text("Building 4, room 4.12, second floor");
    event.url = Url::parse("https://example.org/meetings/quarterly/planning");
    event.participants = {{"Alexandra Konstantinopoulou", EventStatus::accepted, true, false},
                          {"Ann", EventStatus::maybe, false, true}};
    const auto row = shownRow(day, event);
    row->move(500, 100);
    auto* details = openDetails(*row);
    ASSERT_NE(details, nullptr);
    QCoreApplication::processEvents();
    save(*row->detailsPopover(), "event_details_wide_enough");
    EXPECT_LE(row->detailsPopover()->width(), 400);
    for (const auto* label : details->findChildren<controls::Label*>()) {
        if (label->text().isEmpty() || !label->isVisible()) {
            continue;
        }
        const QFontMetrics metrics(label->font());
        EXPECT_LT(label->height(), 2 * metrics.lineSpacing()) << "one line: " << label->text().toStdString();
        if (const auto* name = dynamic_cast<const controls::TruncatingLabel*>(label)) {
            EXPECT_EQ(name->text(), name->fullText()) << "not cut";
        }
    }
    row->detailsPopover()->close();
    settle([&] { return !row->detailsPopover(); });
}

// Short notes with a link in a popover whose other texts are short: the popover widens for
// the notes' one line rather than splitting the link and scrolling.
TEST(EventDetailsPopover, ShortNotesStayOnOneLineWithoutScrolling) {
    tests::qtApp();
    VirtualDay day(8);
    auto event = invitation(day);
    event.title = Text("Kickoff");
    event.notes = Text("Agenda at https://example.org/a");
    event.participants = {{"Boss", EventStatus::pending, false, false}, {"Me", EventStatus::pending, false, true}};
    const auto row = shownRow(day, event);
    row->move(500, 100);
    auto* details = openDetails(*row);
    ASSERT_NE(details, nullptr);
    QCoreApplication::processEvents();
    save(*row->detailsPopover(), "event_details_short_notes");
    ASSERT_NE(details->notesView(), nullptr);
    const NotesGeometry notes = notesGeometry(*details->notesView());
    EXPECT_EQ(notes.lines, 1);
    EXPECT_LE(notes.widestLine, notes.visibleWidth);
    EXPECT_LE(notes.textHeight, notes.viewportHeight);
    for (const auto* area : details->findChildren<QAbstractScrollArea*>()) {
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << area->metaObject()->className();
    }
    row->detailsPopover()->close();
    settle([&] { return !row->detailsPopover(); });
}

// Escape closes the details; so does the pointer going off the screen they are on.
TEST(EventDetailsPopover, EscapeOrThePointerLeavingTheScreenClosesIt) {
    tests::qtApp();
    VirtualDay day(8);
    const auto row = shownRow(day, invitation(day));
    row->move(500, 100);

    auto* details = openDetails(*row);
    ASSERT_NE(details, nullptr);
    QTest::keyClick(details, Qt::Key_Escape);
    EXPECT_TRUE(settle([&] { return !row->detailsPopover(); })) << "Escape";

    details = openDetails(*row);
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->watchesPointer());
    const QRect screen = row->detailsPopover()->screen()->geometry();
    QCursor::setPos(screen.center());
    details->checkPointer();
    EXPECT_TRUE(row->detailsPopover()) << "the pointer on the screen keeps it";
    QCursor::setPos(screen.right() + 200, screen.center().y());
    details->checkPointer();
    EXPECT_TRUE(settle([&] { return !row->detailsPopover(); })) << "the pointer off the screen";
}

TEST(EventDetailsPopover, AWordWiderThanThePopoverWidensNothing) {
    tests::qtApp();
    VirtualDay day(8);
    const std::string word = "Donaudampfschifffahrtsgesellschaftskapitaensmuetzenabzeichenherstellungsbetrieb";
    struct Case {
        const char* name;
        std::string title;
        std::string location;
        std::string url;
    };
    for (const Case& c :
         {Case{"title", word + " Planung", "Room 4.12", ""}, Case{"location", "Planning", word, ""},
          Case{"link", "Planning", "Room 4.12", "https://meet.example.com/j/" + word + "?pwd=" + word}}) {
        auto event = invitation(day);
        event.title = Text(c.title);
        event.location = Text(c.location);
        if (!c.url.empty()) {
            event.url = Url::parse(c.url);
        }
        event.notes = Text(longNotes());
        const auto row = shownRow(day, event);
        row->move(500, 100);
        auto* details = openDetails(*row);
        ASSERT_NE(details, nullptr) << c.name;
        QCoreApplication::processEvents();
        save(*row->detailsPopover(), (std::string("event_details_long_word_") + c.name).c_str());
        const QRect shown = row->detailsPopover()->rect();
        EXPECT_LE(shown.width(), 400) << c.name;
        const NotesGeometry notes = notesGeometry(*details->notesView());
        EXPECT_LE(notes.widestLine, notes.visibleWidth) << c.name << ": the notes are not cut at the right";
        for (const QWidget* button : {static_cast<const QWidget*>(details->optionsButton()),
                                      static_cast<const QWidget*>(details->linkButton())}) {
            if (button != nullptr) {
                const QRect inPopover(button->mapTo(row->detailsPopover(), QPoint(0, 0)), button->size());
                EXPECT_TRUE(shown.contains(inPopover)) << c.name << ": " << button->metaObject()->className();
            }
        }
        row->detailsPopover()->close();
        settle([&] { return !row->detailsPopover(); });
    }
}

TEST(EventListViewTest, HiddenWhileEmptyAndEveryListReplacesTheRows) {
    tests::qtApp();
    VirtualDay day(8);
    rx::PublishSubject<FocusedDay> focused;
    auto model = std::make_shared<EventListViewModel>(focused.asObservable(), day.isShowingDetails, day.dateProvider,
                                                      day.calendarService, day.workspace, day.settings, day.scheduler);
    QWidget panel;
    auto* column = new QVBoxLayout(&panel);
    auto& list = *new EventListView(model);
    column->addWidget(&list);
    panel.setFixedWidth(280);
    panel.show();
    EXPECT_TRUE(list.isHidden());
    const std::vector<EventModel> events{timed("a", day.today(9), day.today(10)),
                                         timed("b", day.today(11), day.today(12))};
    focused.onNext(FocusedDay{day.today(0), EventList(events)});
    EXPECT_FALSE(list.isHidden());
    ASSERT_EQ(list.contentStack().count(), 4);
    const auto firstRowItem = [&list] {
        const auto* row = qobject_cast<const EventView*>(list.contentStack().itemAt(1)->widget());
        return row != nullptr ? &row->viewModel() : nullptr;
    };
    const EventViewModel* firstItem = firstRowItem();
    ASSERT_NE(firstItem, nullptr);
    focused.onNext(FocusedDay{day.today(0), EventList(events)}); // same items: nothing new
    focused.onNext(FocusedDay{day.march(3), EventList(events)});
    focused.onNext(FocusedDay{day.today(0), EventList(events)});
    EXPECT_NE(firstRowItem(), firstItem) << "the row shows the new list's item";
    focused.onNext(FocusedDay{day.today(0), EventList()});
    EXPECT_TRUE(list.isHidden());
}

// The list keeps the rows it no longer shows for later lists: hidden, outside the list, and
// with the streams of their last items ended.
TEST(EventListViewTest, RowsNoLongerShownAreKeptOutsideTheListAndWakeNobody) {
    tests::qtApp();
    VirtualDay day(10, 30);
    rx::PublishSubject<FocusedDay> focused;
    auto model = std::make_shared<EventListViewModel>(focused.asObservable(), day.isShowingDetails, day.dateProvider,
                                                      day.calendarService, day.workspace, day.settings, day.scheduler);
    EventListView list(model);
    list.setFixedWidth(280);
    list.show();
    const std::vector<EventModel> running{timed("a", day.today(10), day.today(11)),
                                          timed("b", day.today(10, 15), day.today(12))};
    focused.onNext(FocusedDay{day.today(0), EventList(running)});
    ASSERT_EQ(list.findChildren<EventView*>().size(), 2);
    ASSERT_GT(day.scheduler->pendingCount(), 0U) << "the running rows' timers";
    focused.onNext(FocusedDay{day.march(3), EventList({allDay("c", day.march(3), day.march(4))})});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list.findChildren<EventView*>().size(), 1U);
    EXPECT_EQ(day.scheduler->pendingCount(), 0U) << "no timer of a row no longer shown waits";
    focused.onNext(FocusedDay{day.today(0), EventList(running)});
    const auto rows = list.findChildren<EventView*>();
    ASSERT_EQ(rows.size(), 2U);
    for (const EventView* row : rows) {
        EXPECT_TRUE(row->isVisible());
        EXPECT_FALSE(row->progressLine().isHidden()) << row->viewModel().title;
    }
}

TEST(EventListViewTest, GapRowTurnsHalfTransparentWhenTheNextItemStarts) {
    tests::qtApp();
    VirtualDay day(9, 30);
    rx::PublishSubject<FocusedDay> focused;
    auto model = std::make_shared<EventListViewModel>(focused.asObservable(), day.isShowingDetails, day.dateProvider,
                                                      day.calendarService, day.workspace, day.settings, day.scheduler);
    EventListView list(model);
    list.show();
    focused.onNext(FocusedDay{
        day.today(0), EventList({timed("a", day.today(9), day.today(10)), timed("b", day.today(11), day.today(12))})});
    auto* gap = qobject_cast<eventviews::EventIntervalView*>(list.contentStack().itemAt(2)->widget());
    ASSERT_NE(gap, nullptr);
    EXPECT_DOUBLE_EQ(gap->opacity(), 1.0);
    day.advanceTo(day.today(11, 0, 1));
    EXPECT_DOUBLE_EQ(gap->opacity(), 0.5);
}

TEST(EventDetailsViewTest, FailedActionGoesThroughTheReplaceableAlert) {
    tests::qtApp();
    VirtualDay day(8);
    std::vector<std::string> alerts;
    const auto previous =
        eventviews::setActionAlert([&alerts](QWidget*, const std::string& message) { alerts.push_back(message); });
    {
        eventviews::EventDetailsView view(
            rowModel(day, timed("Sync", day.today(9), day.today(10)))->makeDetailsViewModel());
        view.reportActionError("Event not found");
    }
    eventviews::setActionAlert(previous);
    EXPECT_EQ(alerts, std::vector<std::string>{"Event not found"});
}

// Text sizes are logical pixels in every view: a 12 in the list is 12 pixels, as the grid's
// day numbers are.
TEST(EventViewFonts, ListAndDetailsSizesAreLogicalPixels) {
    tests::qtApp();
    VirtualDay day(8);
    auto event = timed("Planning", day.today(9), day.today(10));
    event.location = Text("Room 4");
    event.notes = Text("Bring the numbers");
    event.participants.push_back({"Ann", EventStatus::accepted, false, false});
    const auto row = shownRow(day, event);
    EXPECT_EQ(row->title().fontInfo().pixelSize(), 12);
    EXPECT_EQ(row->duration().fontInfo().pixelSize(), 11);

    eventviews::EventDetailsView details(rowModel(day, event)->makeDetailsViewModel());
    ASSERT_NE(details.headerLine(), nullptr);
    const auto* title = details.headerLine()->findChild<controls::Label*>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->fontInfo().pixelSize(), 16);
    ASSERT_NE(details.notesView(), nullptr);
    EXPECT_EQ(QFontInfo(details.notesView()->document()->defaultFont()).pixelSize(), 13);
    const auto* participant = details.participantsView()->findChild<controls::Label*>();
    ASSERT_NE(participant, nullptr);
    EXPECT_EQ(participant->fontInfo().pixelSize(), 12);
}

// What a title from a file can do to the list and the details: reverse what follows it, join
// its lines' words, or be too long to lay out in time.
TEST(EventViewTexts, TitlesShowWithoutDirectionOverridesOnOneLineAndBounded) {
    tests::qtApp();
    VirtualDay day(8);
    struct Case {
        const char* name;
        std::string title;
        QString row;
    };
    for (const Case& c : {Case{"override", "Invoice\u202Efdp.exe", "Invoicefdp.exe"},
                          Case{"lineBreaks", "Team\nmeeting\r\nroom 4", "Team meeting room 4"},
                          Case{"huge", std::string(100'000, 'w'),
                               QString(controls::rowTitleCharacters, QLatin1Char('w')) + QChar(0x2026)}}) {
        auto event = timed(c.title, day.today(9), day.today(10));
        event.location = Text(c.title);
        event.participants.push_back({Text(c.title), EventStatus::accepted, false, false});
        const auto row = shownRow(day, event);
        EXPECT_EQ(row->title().text(), c.row) << c.name;
        EXPECT_LE(row->subtitle().text().size(), controls::nameCharacters + 1) << c.name;
        EXPECT_FALSE(row->subtitle().text().contains(QChar(0x202E))) << c.name;

        eventviews::EventDetailsView details(rowModel(day, event)->makeDetailsViewModel());
        for (const auto* label : details.findChildren<controls::Label*>()) {
            EXPECT_FALSE(label->text().contains(QChar(0x202E))) << c.name;
            EXPECT_LE(label->text().size(), controls::detailsTextCharacters + 1) << c.name;
        }
        const auto* title = details.headerLine()->findChild<controls::Label*>();
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->text().contains(QChar('\n'))) << c.name;
    }
}

TEST(EventDetailsViewTest, NotesLinksOpenOnlyByTheCalendarRule) {
    tests::qtApp();
    VirtualDay day(8);
    auto event = timed("Sync", day.today(9), day.today(10));
    event.notes = Text("<a href=\"https://example.org\">site</a> <a href=\"file:///etc/passwd\">file</a>");
    eventviews::EventDetailsView view(rowModel(day, event)->makeDetailsViewModel());
    ASSERT_NE(view.notesView(), nullptr);
    emit view.notesView()->anchorClicked(QUrl("file:///etc/passwd"));
    emit view.notesView()->anchorClicked(QUrl("https://example.org"));
    EXPECT_EQ(day.workspace->opened, std::vector<std::string>{"https://example.org"});
}

TEST(EventDetailsViewTest, NoTitleNoHeaderLineAndBirthdayNoOptions) {
    tests::qtApp();
    VirtualDay day(8);
    auto untitled = timed("", day.today(9), day.today(10));
    untitled.url = Url::parse("https://example.org");
    untitled.type = EventType::event(EventStatus::accepted);
    eventviews::EventDetailsView view(rowModel(day, untitled)->makeDetailsViewModel());
    EXPECT_EQ(view.headerLine(), nullptr);
    EXPECT_NE(view.optionsButton(), nullptr);

    auto birthday = allDay("Ann", day.march(2), day.march(3));
    birthday.type = EventType::birthday();
    eventviews::EventDetailsView birthdayView(rowModel(day, birthday)->makeDetailsViewModel());
    EXPECT_EQ(birthdayView.optionsButton(), nullptr);
}

TEST(EventDetailsViewTest, ManyParticipantsScrollWithin222) {
    tests::qtApp();
    VirtualDay day(8);
    auto event = timed("All hands", day.today(9), day.today(10));
    for (int i = 0; i < 40; ++i) {
        event.participants.push_back({"Person " + std::to_string(i), EventStatus::accepted, false, false});
    }
    eventviews::EventDetailsView view(rowModel(day, event)->makeDetailsViewModel());
    ASSERT_NE(view.participantsView(), nullptr);
    EXPECT_EQ(view.participantsView()->height(), 222);
}

TEST(RenderEvents, ListAndDetailsPopover) {
    tests::qtApp();
    VirtualDay day(10, 20);
    rx::PublishSubject<FocusedDay> focused;
    auto model = std::make_shared<EventListViewModel>(focused.asObservable(), day.isShowingDetails, day.dateProvider,
                                                      day.calendarService, day.workspace, day.settings, day.scheduler);
    QWidget panel;
    panel.setAutoFillBackground(true);
    panel.setFixedWidth(300);
    auto* column = new QVBoxLayout(&panel);
    auto* list = new EventListView(model);
    column->addWidget(list);

    auto standup = timed("Standup", day.today(9), day.today(9, 15));
    auto talk = timed("Design review with a rather long title that wraps", day.today(10), day.today(11));
    talk.location = Text("Room 4.12, second floor");
    talk.url = Url::parse("https://meet.google.com/abc-defg-hij");
    auto maybe = timed("Lunch", day.today(12), day.today(13), homeCalendar());
    maybe.type = EventType::event(EventStatus::maybe);
    auto pending = timed("Quarterly planning", day.today(14), day.today(15, 30));
    pending.type = EventType::event(EventStatus::pending);
    auto declined = timed("Gym", day.today(18), day.today(19), homeCalendar());
    declined.type = EventType::event(EventStatus::declined);
    auto birthday = allDay("Ann", day.march(2), day.march(3), homeCalendar());
    birthday.type = EventType::birthday();
    focused.onNext(
        FocusedDay{day.today(0), EventList({reminder(day, "Pay rent", day.march(1, 9)), birthday,
                                            allDay("Conference", day.march(2), day.march(4)), standup, talk, maybe,
                                            pending, declined, reminder(day, "Call Bob", day.today(16))})});
    day.advanceTo(day.today(10, 20, 1));
    panel.show();
    QCoreApplication::processEvents();
    // Rows whose titles wrap need the list's height for its width, as the popover's scroll view gives it.
    panel.setFixedHeight(panel.heightForWidth(300));
    QCoreApplication::processEvents();
    save(panel, "event_list");
    const auto rows = list->findChildren<EventView*>();
    EXPECT_EQ(rows.size(), 9);
    for (const EventView* row : rows) {
        EXPECT_GE(row->height(), row->heightForWidth(row->width())) << row->viewModel().title; // wrapped titles fit
    }

    auto detailed = talk;
    detailed.type = EventType::event(EventStatus::accepted);
    detailed.notes = Text("Agenda:<br><b>1.</b> Budget<br>2. <a href=\"https://example.org/doc\">Design doc</a>"
                          "<br><img src=\"file:///etc/passwd\">3. <a href=\"file:///etc/passwd\">local file</a>");
    detailed.participants = {{"Bea Jones", EventStatus::accepted, false, false},
                             {"Org Anizer", EventStatus::accepted, true, false},
                             {"Me Myself", EventStatus::maybe, false, true},
                             {"Dee Clined", EventStatus::declined, false, false},
                             {"Pen Ding", EventStatus::pending, false, false}};
    eventviews::EventDetailsView details(rowModel(day, detailed)->makeDetailsViewModel());
    details.setAutoFillBackground(true);
    details.adjustSize();
    details.show();
    QCoreApplication::processEvents();
    save(details, "event_details");
    EXPECT_LE(details.width(), 400);
    details.hide();

    // The list where a popover would hold it, a row's menu at the pointer and the details
    // of another row beside it, as the screen shows them.
    panel.move(460, 40);
    QCoreApplication::processEvents();
    EventView* talkRow = rows.at(4);
    EventView* pendingRow = rows.at(6);
    QTest::mouseClick(talkRow, Qt::LeftButton, {}, QPoint(20, 5));
    QCoreApplication::processEvents();
    ASSERT_TRUE(talkRow->detailsPopover());
    QContextMenuEvent menuClick(QContextMenuEvent::Mouse, QPoint(60, 8), pendingRow->mapToGlobal(QPoint(60, 8)));
    QCoreApplication::sendEvent(pendingRow, &menuClick);
    QCoreApplication::processEvents();
    ASSERT_NE(pendingRow->contextMenu(), nullptr);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral(VANTOR_RENDER_DIR "/list_menu_and_details.png"));
    pendingRow->contextMenu()->hide();
    talkRow->detailsPopover()->close();
}

} // namespace
} // namespace vantor::testing

namespace {

[[maybe_unused]] const bool applicationEnds = vantor::tests::endApplicationAfterTheTests();

} // namespace
