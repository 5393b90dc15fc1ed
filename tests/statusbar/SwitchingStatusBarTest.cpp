// The status bar that moves its items between a tray and the bar window, the tray's kind told
// from its process, and points from other processes kept on the screens.
#include <climits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "platform/statusbar/SwitchingStatusBar.h"
#include "platform/statusbar/TrayHost.h"

namespace vantor::statusbar {
namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "statusbar_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        static QApplication* const application = new QApplication(argc, argv); // ends with the process
        (void)application;
    }
}

// An item that records what it is told; like the bar window it holds a view in a widget of
// its own and hands it back when it goes.
class RecordingItem final : public StatusItem {
public:
    explicit RecordingItem(const QString& name) : StatusItem(name) {}
    ~RecordingItem() override {
        if (view) {
            view->setParent(nullptr);
        }
    }
    void setImage(const QImage& value) override { image = value; }
    void setText(const QString& value) override { text = value; }
    void setLength(std::optional<int> value) override { length = value; }
    void setVisible(bool value) override { visible = value; }
    bool isVisible() const override { return visible; }
    QRect screenRect() const override { return {}; }
    void setCustomView(QWidget* value) override {
        view = value;
        if (value != nullptr) {
            value->setParent(&holder);
        }
    }
    void setIconSquares(const QList<QImage>& value) override { squares = value; }
    void setMenu(QMenu* value) override { menu = value; }

    QImage image;
    QString text;
    std::optional<int> length;
    bool visible = false;
    QWidget holder;
    QPointer<QWidget> view;
    QList<QImage> squares;
    QMenu* menu = nullptr;
};

class RecordingBar final : public StatusBar {
public:
    RecordingBar(QString kindName, std::vector<RecordingItem*>& made) : kind_(std::move(kindName)), made_(made) {}
    std::unique_ptr<StatusItem> makeItem(const QString& autosaveName) override {
        auto item = std::make_unique<RecordingItem>(autosaveName);
        made_.push_back(item.get());
        return item;
    }
    QString kind() const override { return kind_; }

private:
    QString kind_;
    std::vector<RecordingItem*>& made_;
};

// First base: the application exists before the fixture's widgets.
struct WithApplication {
    WithApplication() { ensureApplication(); }
};

class SwitchingStatusBarTest : private WithApplication, public ::testing::Test {
protected:
    std::unique_ptr<SwitchingStatusBar> makeBar(bool trayPresent) {
        StatusBarOptions options;
        options.trayGrace = std::chrono::hours(1); // the test ends the grace itself
        return std::make_unique<SwitchingStatusBar>(
            options, [this] { return std::make_unique<RecordingBar>(QStringLiteral("tray"), trayItems); },
            [this] { return std::make_unique<RecordingBar>(QStringLiteral("bar window"), barItems); }, trayPresent);
    }

    // Told to an item: what every back end it lands on must show.
    void tell(StatusItem& item) {
        item.setImage(QImage(4, 4, QImage::Format_Alpha8));
        item.setText(QStringLiteral("Design review  in 5m"));
        item.setIconSquares({QImage(16, 16, QImage::Format_ARGB32)});
        item.setLength(80);
        item.setCustomView(&view);
        item.setMenu(&menu);
        item.setVisible(true);
    }

    void expectTold(const RecordingItem& item) {
        EXPECT_EQ(item.text, QStringLiteral("Design review  in 5m"));
        EXPECT_EQ(item.image.size(), QSize(4, 4));
        EXPECT_EQ(item.squares.size(), 1);
        EXPECT_EQ(item.length, std::optional<int>(80));
        EXPECT_EQ(item.view.data(), &view);
        EXPECT_EQ(item.menu, &menu);
        EXPECT_TRUE(item.visible);
    }

    std::vector<RecordingItem*> trayItems;
    std::vector<RecordingItem*> barItems;
    QWidget view; // outlives the bar's items
    QMenu menu;
};

TEST_F(SwitchingStatusBarTest, AGoneTrayHandsTheItemsToTheBarAfterTheGraceAndAReturningOneTakesThemBack) {
    const auto bar = makeBar(true);
    const auto item = bar->makeItem(QStringLiteral("event_status_item"));
    tell(*item);
    ASSERT_EQ(trayItems.size(), 1u);
    expectTold(*trayItems.back());

    bar->trayLeft();
    EXPECT_EQ(bar->kind(), QStringLiteral("tray")) << "a panel restarting gets its grace";
    bar->trayStayedAway();
    EXPECT_EQ(bar->kind(), QStringLiteral("bar window"));
    ASSERT_EQ(barItems.size(), 1u);
    expectTold(*barItems.back());
    EXPECT_EQ(view.parentWidget(), &barItems.back()->holder) << "the bar holds the view";

    bar->trayAppeared();
    EXPECT_EQ(bar->kind(), QStringLiteral("tray"));
    ASSERT_EQ(trayItems.size(), 2u);
    expectTold(*trayItems.back());
    EXPECT_EQ(view.parentWidget(), &trayItems.back()->holder) << "one place at a time";
    EXPECT_FALSE(item->screenRect().isValid());
}

TEST_F(SwitchingStatusBarTest, ATrayBackWithinTheGraceKeepsItsItems) {
    const auto bar = makeBar(true);
    const auto item = bar->makeItem(QStringLiteral("main_status_item"));
    tell(*item);
    bar->trayLeft();
    bar->trayAppeared();
    bar->trayStayedAway(); // a grace that no longer runs
    EXPECT_EQ(bar->kind(), QStringLiteral("tray"));
    EXPECT_EQ(trayItems.size(), 1u) << "not made again";
    EXPECT_TRUE(barItems.empty());
}

TEST_F(SwitchingStatusBarTest, WithoutATrayAtStartTheItemsGoToTheBarUntilOneComes) {
    const auto bar = makeBar(false);
    const auto item = bar->makeItem(QStringLiteral("main_status_item"));
    tell(*item);
    EXPECT_EQ(bar->kind(), QStringLiteral("bar window"));
    ASSERT_EQ(barItems.size(), 1u);
    expectTold(*barItems.back());
    bar->trayAppeared();
    ASSERT_EQ(trayItems.size(), 1u);
    expectTold(*trayItems.back());
}

TEST_F(SwitchingStatusBarTest, AnItemMadeLaterAndOneThatGoesEarlyAreTrackedAlike) {
    const auto bar = makeBar(true);
    auto first = bar->makeItem(QStringLiteral("main_status_item"));
    first.reset();
    const auto second = bar->makeItem(QStringLiteral("event_status_item"));
    bar->trayLeft();
    bar->trayStayedAway();
    ASSERT_EQ(barItems.size(), 1u) << "only the living item moves";
    EXPECT_EQ(barItems.front()->autosaveName(), QStringLiteral("event_status_item"));
}

TEST(StatusBarChoiceTest, TheSettingNamesTheBackEnd) {
    EXPECT_EQ(statusBarChoice("auto"), StatusBarChoice::automatic);
    EXPECT_EQ(statusBarChoice(""), StatusBarChoice::automatic);
    EXPECT_EQ(statusBarChoice("tray"), StatusBarChoice::tray);
    EXPECT_EQ(statusBarChoice("bar"), StatusBarChoice::bar);
    EXPECT_EQ(statusBarChoice("Bar "), StatusBarChoice::automatic) << "an unknown word is the default";
}

TEST(TrayHostTest, OnlyTraysKnownToShowLabelsAreTakenForThem) {
    EXPECT_TRUE(trayShowsLabels(QStringLiteral("gnome-shell")));
    EXPECT_TRUE(trayShowsLabels(QStringLiteral("cinnamon\n")));
    EXPECT_FALSE(trayShowsLabels(QStringLiteral("xfce4-panel")));
    EXPECT_FALSE(trayShowsLabels(QStringLiteral("plasmashell")));
    EXPECT_FALSE(trayShowsLabels(QStringLiteral("waybar")));
    EXPECT_FALSE(trayShowsLabels(QString())) << "a tray that cannot be told shows icons only";
}

TEST(TrayHostTest, OnlyGnomeShellsTrayShowsTheMenuOnALeftClick) {
    EXPECT_TRUE(trayShowsMenuOnLeftClick(QStringLiteral("gnome-shell\n")));
    EXPECT_FALSE(trayShowsMenuOnLeftClick(QStringLiteral("xfce4-panel")));
    EXPECT_FALSE(trayShowsMenuOnLeftClick(QStringLiteral("plasmashell")));
    EXPECT_FALSE(trayShowsMenuOnLeftClick(QStringLiteral("cinnamon")));
    EXPECT_FALSE(trayShowsMenuOnLeftClick(QString()));
}

TEST(TrayHostTest, PointsFromOtherProcessesStayOnTheScreens) {
    const QRect screens(0, 0, 1280, 800);
    EXPECT_EQ(clampedToArea(INT_MAX, INT_MAX, screens), QPoint(1279, 799));
    EXPECT_EQ(clampedToArea(INT_MIN, INT_MIN, screens), QPoint(0, 0));
    EXPECT_EQ(clampedToArea(640, 12, screens), QPoint(640, 12));
    const QPoint clamped = clampedToArea(INT_MAX, 5, screens);
    EXPECT_EQ(QRect(clamped, QSize(1, 1)).right(), 1279) << "a rectangle at the point does not overflow";
    EXPECT_EQ(clampedToArea(INT_MAX, 5, QRect()), QPoint(0, 0)) << "no screens";
}

} // namespace
} // namespace vantor::statusbar
