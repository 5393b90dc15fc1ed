// A QMenu as a panel reads it over com.canonical.dbusmenu: the layout, the entries'
// properties, the events a panel sends and the signals it follows.
#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDBusMessage>
#include <QDBusReply>
#include <QMenu>
#include <QSignalSpy>

#include "platform/statusbar/DBusMenu.h"
#include "tests/support/CaseName.h"
#include "tests/update/PrivateBus.h"

namespace vantor::statusbar {
namespace {

// The application object, ended after the last test: destroyed among the exit handlers,
// after Qt's own globals, it would crash.
std::unique_ptr<QApplication>& applicationSlot() {
    static std::unique_ptr<QApplication> application;
    return application;
}

void ensureApplication() {
    static int argc = 1;
    static char name[] = "statusbar_tests";
    static char* argv[] = {name, nullptr};
    if (!applicationSlot() && QCoreApplication::instance() == nullptr) {
        applicationSlot() = std::make_unique<QApplication>(argc, argv);
    }
}

class ApplicationEnd final : public ::testing::Environment {
public:
    void TearDown() override { applicationSlot().reset(); }
};

[[maybe_unused]] auto* const applicationEnd = ::testing::AddGlobalTestEnvironment(new ApplicationEnd); // gtest owns it

void turnEventLoop() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Makes the application object before any widget of a fixture.
struct WithApplication {
    WithApplication() { ensureApplication(); }
};

// The main item's kind of menu: entries with shortcuts, a separator, a submenu of check
// boxes, a disabled and a hidden entry.
class DBusMenuTest : public ::testing::Test, private WithApplication {
protected:
    DBusMenuTest() {
        preferences = menu.addAction(QStringLiteral("&Preferences"));
        preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
        separator = menu.addSeparator();
        calendars = menu.addMenu(QStringLiteral("Calendars"));
        work = calendars->addAction(QStringLiteral("Work"));
        work->setCheckable(true);
        work->setChecked(true);
        disabled = menu.addAction(QStringLiteral("Not now"));
        disabled->setEnabled(false);
        hidden = menu.addAction(QStringLiteral("Hidden"));
        hidden->setVisible(false);
        quit = menu.addAction(QStringLiteral("Quit"));
        quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    DBusMenuLayoutItem layout(int parent = 0, int depth = -1, const QStringList& names = {}) {
        DBusMenuLayoutItem item;
        exported.GetLayout(parent, depth, names, item);
        return item;
    }

    QMenu menu;
    QAction* preferences = nullptr;
    QAction* separator = nullptr;
    QMenu* calendars = nullptr;
    QAction* work = nullptr;
    QAction* disabled = nullptr;
    QAction* hidden = nullptr;
    QAction* quit = nullptr;
    DBusMenu exported{&menu};
};

TEST_F(DBusMenuTest, LayoutHoldsEveryEntryInOrderWithItsProperties) {
    const DBusMenuLayoutItem root = layout();
    EXPECT_EQ(root.id, 0);
    EXPECT_EQ(root.properties.value(QStringLiteral("children-display")), QStringLiteral("submenu"));
    ASSERT_EQ(root.children.size(), 6);

    const QVariantMap first = root.children[0].properties;
    EXPECT_EQ(first.value(QStringLiteral("label")), QStringLiteral("_Preferences"));
    EXPECT_EQ(first.value(QStringLiteral("enabled")), true);
    EXPECT_EQ(first.value(QStringLiteral("visible")), true);
    EXPECT_EQ(first.value(QStringLiteral("shortcut")).value<DBusMenuShortcut>(),
              (DBusMenuShortcut{{QStringLiteral("Control"), QStringLiteral("comma")}}));

    EXPECT_EQ(root.children[1].properties.value(QStringLiteral("type")), QStringLiteral("separator"));
    EXPECT_FALSE(root.children[1].properties.contains(QStringLiteral("label")));

    const DBusMenuLayoutItem& submenu = root.children[2];
    EXPECT_EQ(submenu.properties.value(QStringLiteral("children-display")), QStringLiteral("submenu"));
    ASSERT_EQ(submenu.children.size(), 1);
    EXPECT_EQ(submenu.children[0].properties.value(QStringLiteral("label")), QStringLiteral("Work"));
    EXPECT_EQ(submenu.children[0].properties.value(QStringLiteral("toggle-type")), QStringLiteral("checkmark"));
    EXPECT_EQ(submenu.children[0].properties.value(QStringLiteral("toggle-state")), 1);

    EXPECT_EQ(root.children[3].properties.value(QStringLiteral("enabled")), false);
    EXPECT_EQ(root.children[4].properties.value(QStringLiteral("visible")), false);
    EXPECT_EQ(root.children[5].properties.value(QStringLiteral("shortcut")).value<DBusMenuShortcut>(),
              (DBusMenuShortcut{{QStringLiteral("Control"), QStringLiteral("q")}}));
}

TEST_F(DBusMenuTest, EntriesKeepTheirIdsAndASubmenuIsReadFromItsOwnId) {
    const DBusMenuLayoutItem before = layout();
    const DBusMenuLayoutItem again = layout();
    ASSERT_EQ(before.children.size(), again.children.size());
    QSet<int> ids;
    for (qsizetype i = 0; i < before.children.size(); ++i) {
        EXPECT_EQ(before.children[i].id, again.children[i].id);
        ids.insert(before.children[i].id);
    }
    EXPECT_EQ(ids.size(), before.children.size()) << "every entry has an id of its own";
    EXPECT_FALSE(ids.contains(0));

    const DBusMenuLayoutItem submenu = layout(exported.idOf(calendars->menuAction()));
    ASSERT_EQ(submenu.children.size(), 1);
    EXPECT_EQ(submenu.children[0].id, exported.idOf(work));
}

TEST_F(DBusMenuTest, DepthAndPropertyNamesLimitTheLayout) {
    const DBusMenuLayoutItem root = layout(0, 1, {QStringLiteral("label")});
    ASSERT_EQ(root.children.size(), 6);
    EXPECT_TRUE(root.children[2].children.isEmpty()) << "one level only";
    EXPECT_EQ(root.children[0].properties.keys(), QStringList{QStringLiteral("label")});
    EXPECT_TRUE(root.children[1].properties.isEmpty()) << "a separator has no label";
    EXPECT_TRUE(layout(0, 0).children.isEmpty());
}

TEST_F(DBusMenuTest, AClickTriggersTheActionOnceTheCallHasReturned) {
    QSignalSpy triggered(quit, &QAction::triggered);
    QSignalSpy menuTriggered(&menu, &QMenu::triggered);
    layout();
    exported.Event(exported.idOf(quit), QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    EXPECT_EQ(triggered.count(), 0) << "not inside the panel's call";
    turnEventLoop();
    EXPECT_EQ(triggered.count(), 1);
    ASSERT_EQ(menuTriggered.count(), 1) << "the menu reports it as if chosen in it";
    EXPECT_EQ(menuTriggered.at(0).at(0).value<QAction*>(), quit);
}

TEST_F(DBusMenuTest, AClickOnACheckBoxTogglesIt) {
    layout();
    exported.Event(exported.idOf(work), QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    turnEventLoop();
    EXPECT_FALSE(work->isChecked());
}

TEST_F(DBusMenuTest, ClicksOnDisabledSeparatorOrUnknownEntriesDoNothing) {
    QSignalSpy disabledTriggered(disabled, &QAction::triggered);
    QSignalSpy anyTriggered(&menu, &QMenu::triggered);
    layout();
    exported.Event(exported.idOf(disabled), QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    exported.Event(exported.idOf(separator), QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    exported.Event(999, QStringLiteral("clicked"), QDBusVariant(QString()), 0);
    const QList<int> errors = exported.EventGroup({DBusMenuEvent{998, QStringLiteral("clicked"), {}, 0}});
    turnEventLoop();
    EXPECT_EQ(disabledTriggered.count(), 0);
    EXPECT_EQ(anyTriggered.count(), 0);
    EXPECT_EQ(errors, QList<int>{998});
}

TEST_F(DBusMenuTest, AboutToShowLetsTheOwnerFillTheMenuAndTellsThePanelToReadItAgain) {
    layout();
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this] {
        if (menu.actions().size() == 6) {
            menu.addAction(QStringLiteral("Filled just in time"));
        }
    });
    const uint revision = exported.revision();
    EXPECT_TRUE(exported.AboutToShow(0));
    EXPECT_GT(exported.revision(), revision);
    ASSERT_EQ(layout().children.size(), 7);
    EXPECT_FALSE(exported.AboutToShow(0)) << "nothing changed the second time";
}

TEST_F(DBusMenuTest, ChangesReachThePanelOnceATurn) {
    layout();
    turnEventLoop();
    QSignalSpy layoutUpdated(&exported, &DBusMenu::LayoutUpdated);
    QSignalSpy propertiesUpdated(&exported, &DBusMenu::ItemsPropertiesUpdated);

    menu.addAction(QStringLiteral("One"));
    menu.addAction(QStringLiteral("Two"));
    EXPECT_EQ(layoutUpdated.count(), 0);
    turnEventLoop();
    ASSERT_EQ(layoutUpdated.count(), 1) << "two additions, one update";
    EXPECT_EQ(layoutUpdated.at(0).at(0).toUInt(), exported.revision());

    quit->setText(QStringLiteral("Quit now"));
    quit->setShortcut({});
    turnEventLoop();
    ASSERT_EQ(propertiesUpdated.count(), 1);
    const auto updated = propertiesUpdated.at(0).at(0).value<DBusMenuItemList>();
    const auto removed = propertiesUpdated.at(0).at(1).value<DBusMenuItemKeysList>();
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0].id, exported.idOf(quit));
    EXPECT_EQ(updated[0].properties.value(QStringLiteral("label")), QStringLiteral("Quit now"));
    ASSERT_EQ(removed.size(), 1);
    EXPECT_TRUE(removed[0].properties.contains(QStringLiteral("shortcut")));
    EXPECT_EQ(layoutUpdated.count(), 1);
}

TEST_F(DBusMenuTest, AMenuOrEntryThatGoesLeavesNothingBehind) {
    layout();
    const int quitId = exported.idOf(quit);
    delete quit;
    quit = nullptr;
    EXPECT_EQ(layout().children.size(), 5);
    EXPECT_TRUE(exported.GetGroupProperties({quitId}, {}).isEmpty());

    auto gone = std::make_unique<QMenu>();
    gone->addAction(QStringLiteral("Soon gone"));
    DBusMenu shortLived(gone.get());
    gone.reset();
    DBusMenuLayoutItem root;
    shortLived.GetLayout(0, -1, {}, root);
    EXPECT_TRUE(root.children.isEmpty());
    EXPECT_FALSE(shortLived.AboutToShow(0));
}

TEST_F(DBusMenuTest, ARadioGroupIsShownAsRadioEntries) {
    QActionGroup group(&menu);
    QAction* a = menu.addAction(QStringLiteral("A"));
    a->setCheckable(true);
    a->setActionGroup(&group);
    const QVariantMap properties = exported.GetGroupProperties({exported.idOf(a)}, {}).value(0).properties;
    EXPECT_EQ(properties.value(QStringLiteral("toggle-type")), QStringLiteral("radio"));
    EXPECT_EQ(properties.value(QStringLiteral("toggle-state")), 0);
}

struct LabelCase {
    const char* name;
    const char* text;
    const char* label;
};

class LabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTest, MnemonicsAndLiteralCharactersAreWrittenTheMenusWay) {
    ensureApplication();
    QMenu menu;
    QAction* action = menu.addAction(QString::fromUtf8(GetParam().text));
    DBusMenu exported(&menu);
    EXPECT_EQ(exported.GetProperty(exported.idOf(action), QStringLiteral("label")).variant().toString(),
              QString::fromUtf8(GetParam().label));
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelTest,
                         ::testing::Values(LabelCase{"plain", "Quit", "Quit"}, LabelCase{"mnemonic", "&Quit", "_Quit"},
                                           LabelCase{"literal_ampersand", "Save && Quit", "Save & Quit"},
                                           LabelCase{"literal_underscore", "snake_case", "snake__case"},
                                           LabelCase{"trailing_ampersand", "Odd&", "Odd"},
                                           LabelCase{"non_ascii", "Einstellungen …", "Einstellungen …"}),
                         test::CaseName());

// The same menu read by another program over a bus, as a panel reads it.
TEST_F(DBusMenuTest, APanelReadsTheLayoutAndClicksOverTheBus) {
    tests::PrivateBus bus;
    QDBusConnection ours = bus.connect(QStringLiteral("ours"));
    QDBusConnection panel = bus.connect(QStringLiteral("panel"));
    ASSERT_TRUE(ours.isConnected());
    ASSERT_TRUE(ours.registerObject(QStringLiteral("/MenuBar"), &exported, DBusMenu::exportOptions));

    const auto call = [&](const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(ours.baseService(), QStringLiteral("/MenuBar"),
                                                              QLatin1String(DBusMenu::interfaceName), method);
        message.setArguments(arguments);
        return panel.call(message, QDBus::BlockWithGui, 5000); // our side answers on this thread
    };

    const QDBusMessage reply = call(QStringLiteral("GetLayout"), {0, -1, QStringList()});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.signature(), QStringLiteral("u(ia{sv}av)"));
    ASSERT_EQ(reply.arguments().size(), 2);
    DBusMenuLayoutItem root;
    reply.arguments().at(1).value<QDBusArgument>() >> root;
    ASSERT_EQ(root.children.size(), 6);
    EXPECT_EQ(root.children[5].properties.value(QStringLiteral("label")), QStringLiteral("Quit"));
    ASSERT_EQ(root.children[2].children.size(), 1);

    // Every method and signal of the interface is there, the ones with list arguments too.
    const QDBusMessage introspection =
        panel.call(QDBusMessage::createMethodCall(ours.baseService(), QStringLiteral("/MenuBar"),
                                                  QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                  QStringLiteral("Introspect")),
                   QDBus::BlockWithGui, 5000);
    const QString xml = introspection.arguments().value(0).toString();
    for (const char* member : {"GetLayout", "GetGroupProperties", "GetProperty", "Event", "EventGroup", "AboutToShow",
                               "AboutToShowGroup", "LayoutUpdated", "ItemsPropertiesUpdated"}) {
        EXPECT_TRUE(xml.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(member)))) << member;
    }

    const QDBusMessage unknown = call(QStringLiteral("GetLayout"), {4242, -1, QStringList()});
    EXPECT_EQ(unknown.type(), QDBusMessage::ErrorMessage) << "an unknown entry is an error";

    const QDBusMessage version = panel.call(
        QDBusMessage::createMethodCall(ours.baseService(), QStringLiteral("/MenuBar"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"))
            << QLatin1String(DBusMenu::interfaceName) << QStringLiteral("Version"),
        QDBus::BlockWithGui, 5000);
    ASSERT_EQ(version.type(), QDBusMessage::ReplyMessage) << version.errorMessage().toStdString();
    EXPECT_EQ(version.arguments().value(0).value<QDBusVariant>().variant().toUInt(), 3U);

    QSignalSpy triggered(quit, &QAction::triggered);
    const QDBusMessage clicked = call(QStringLiteral("Event"), {root.children[5].id, QStringLiteral("clicked"),
                                                                QVariant::fromValue(QDBusVariant(0)), 0U});
    ASSERT_EQ(clicked.type(), QDBusMessage::ReplyMessage) << clicked.errorMessage().toStdString();
    turnEventLoop();
    EXPECT_EQ(triggered.count(), 1);
    ours.unregisterObject(QStringLiteral("/MenuBar"));
}

} // namespace
} // namespace vantor::statusbar
