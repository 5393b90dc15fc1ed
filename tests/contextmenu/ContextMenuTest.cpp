// Builds the desktop menus of the context-menu view models offscreen, chooses their items,
// and renders one to a PNG file (in the build folder) to be looked at.
#include "events/view/contextmenu/ContextMenu.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

#include "tests/actions/ActionFakes.h"

namespace vantor::testing {
namespace {

std::unique_ptr<QApplication>& applicationSlot() {
    static std::unique_ptr<QApplication> application;
    return application;
}

// The application object goes when the tests have ended, before the exit handlers: destroyed
// among them, after Qt's own globals, it would crash in Qt's clean-up of the icon engines.
class ApplicationEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { applicationSlot().reset(); }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "contextmenu_tests";
    static char* argv[] = {name, nullptr};
    auto& application = applicationSlot();
    if (!application) {
        application = std::make_unique<QApplication>(argc, argv);
    }
    return *application;
}

EventModel itemOf(EventType type) {
    EventModel item;
    item.id = "work/standup.ics";
    item.title = "Standup";
    item.type = type;
    item.start = std::chrono::sys_days{std::chrono::year{2026} / 12 / 14} + std::chrono::hours{9};
    item.calendar.color = Color::rgba(0.2, 0.5, 0.9);
    return item;
}

AnyContextMenuViewModel modelOf(EventType type, ContextMenuSource source,
                                const std::shared_ptr<RecordingWorkspace>& workspace) {
    auto model =
        makeContextMenuViewModel(itemOf(type),
                                 std::make_shared<FixedDateProvider>(
                                     Calendar::make("gregorian", "en_US", TimeZone{"Europe/Berlin"}), TimePoint{}),
                                 std::make_shared<UnusedCalendarService>(), workspace, source);
    EXPECT_TRUE(model);
    return *model;
}

// The menu's items as titles, "-" for a separator.
std::vector<std::string> titlesOf(const QMenu& menu) {
    std::vector<std::string> titles;
    for (const QAction* action : menu.actions()) {
        titles.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    return titles;
}

TEST(ContextMenuTest, HasOneItemPerActionAndTheSeparatorsBetween) {
    qtApp();
    const auto workspace = std::make_shared<RecordingWorkspace>();
    const auto menu =
        makeContextMenu(modelOf(EventType::event(EventStatus::pending), ContextMenuSource::menubar, workspace));
    EXPECT_EQ(titlesOf(*menu), (std::vector<std::string>{"Open", "-", "Skip", "-", "Accept", "Maybe", "Decline"}));
    EXPECT_TRUE(menu->title().isEmpty());
    for (const QAction* action : menu->actions()) {
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
}

TEST(ContextMenuTest, ChoosingAnItemPerformsItsActionAndReportsIt) {
    qtApp();
    const auto workspace = std::make_shared<RecordingWorkspace>();
    auto model = std::get<0>(modelOf(EventType::birthday(), ContextMenuSource::menubar, workspace));
    std::vector<EventAction> reported;
    const auto subscription = model->actionCallback().subscribe(
        [&](const ContextMenuResult<EventAction>& result) { reported.push_back(result.action); });
    const auto menu = makeContextMenu(model);
    model.reset(); // the menu's items keep the view model

    menu->actions().at(2)->trigger();
    menu->actions().at(0)->trigger();

    EXPECT_EQ(reported, (std::vector{EventAction::skip(), EventAction::open()}));
    ASSERT_EQ(workspace->opened.size(), 1U);
    EXPECT_EQ(workspace->opened[0].url.absoluteString(), "ical://ekevent/work%2Fstandup.ics?method=show&options=more");
    subscription.dispose();
}

TEST(ContextMenuTest, ReminderMenuRendersWithItsImages) {
    qtApp();
    const auto workspace = std::make_shared<RecordingWorkspace>();
    const auto menu = makeContextMenu(modelOf(EventType::reminder(), ContextMenuSource::list, workspace));
    ASSERT_EQ(menu->actions().size(), 9);
    EXPECT_FALSE(menu->actions().at(0)->icon().isNull()); // Open
    EXPECT_FALSE(menu->actions().at(2)->icon().isNull()); // Complete
    EXPECT_TRUE(menu->actions().at(4)->icon().isNull());  // Remind in 5 minutes
    menu->adjustSize();
    QDir().mkpath(QStringLiteral(VANTOR_RENDER_DIR));
    EXPECT_TRUE(menu->grab().save(QStringLiteral(VANTOR_RENDER_DIR "/reminder-menu.png")));
    const auto eventMenu =
        makeContextMenu(modelOf(EventType::event(EventStatus::pending), ContextMenuSource::list, workspace));
    eventMenu->adjustSize();
    EXPECT_TRUE(eventMenu->grab().save(QStringLiteral(VANTOR_RENDER_DIR "/event-menu.png")));
}

} // namespace
} // namespace vantor::testing
