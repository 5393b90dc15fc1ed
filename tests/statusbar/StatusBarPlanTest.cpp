// Where the items go at start and the one line that says why: the bar window where the window
// manager places it, a tray on sway, whose compositor floats the bar window mid-screen.
#include <string>

#include <gtest/gtest.h>

#include "platform/statusbar/StatusBarPlan.h"

namespace vantor::statusbar {
namespace {

struct PlanCase {
    const char* name;
    StatusBarChoice setting;
    bool trayPresent;
    bool placeable;
    StatusBarChoice backEnd;
    const char* noticeHas; // nullptr: no line at all
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

class StatusBarPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(StatusBarPlanTest, TheBackEndAndTheLineSayWhereTheItemsAreAndWhy) {
    const PlanCase& c = GetParam();
    const StatusBarPlan plan = planStatusBar(c.setting, c.trayPresent, c.placeable);
    EXPECT_EQ(plan.backEnd, c.backEnd);
    if (c.noticeHas == nullptr) {
        EXPECT_EQ(plan.notice, "");
    } else {
        EXPECT_NE(plan.notice.find(c.noticeHas), std::string::npos) << plan.notice;
        EXPECT_EQ(plan.notice.find('\n'), std::string::npos) << "one line";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, StatusBarPlanTest,
    ::testing::Values(
        PlanCase{"trayThere", StatusBarChoice::automatic, true, true, StatusBarChoice::automatic, nullptr},
        PlanCase{"noTray", StatusBarChoice::automatic, false, true, StatusBarChoice::automatic, "no tray host"},
        // The setting, not a missing tray, is why: the line must not claim there is no tray.
        PlanCase{"barChosenBesideATray", StatusBarChoice::bar, true, true, StatusBarChoice::bar,
                 "as the \"status_bar\" setting asks"},
        PlanCase{"barChosenWithoutATray", StatusBarChoice::bar, false, true, StatusBarChoice::bar,
                 "below the desktop's panels, as the \"status_bar\" setting asks"},
        PlanCase{"trayChosen", StatusBarChoice::tray, false, true, StatusBarChoice::tray, nullptr},
        // Sway: never the bar window; a line asks for a tray while there is none.
        PlanCase{"swayWithWaybarsTray", StatusBarChoice::automatic, true, false, StatusBarChoice::tray, nullptr},
        PlanCase{"swayWithoutATray", StatusBarChoice::automatic, false, false, StatusBarChoice::tray,
                 "waybar's \"tray\" module"},
        PlanCase{"swayWithTheBarChosen", StatusBarChoice::bar, true, false, StatusBarChoice::tray,
                 "waybar's \"tray\" module"}),
    [](const ::testing::TestParamInfo<PlanCase>& param) { return std::string(param.param.name); });

TEST(BarWindowPlaceableTest, SwayAndWlrootsCompositorsDoNotPlaceIt) {
    EXPECT_TRUE(barWindowPlaceable(QString(), QStringLiteral("Xfwm4")));
    EXPECT_TRUE(barWindowPlaceable(QString(), QStringLiteral("GNOME Shell")));
    EXPECT_TRUE(barWindowPlaceable(QString(), QString())) << "no window manager: the window lands where it asks";
    EXPECT_FALSE(barWindowPlaceable(QStringLiteral("/run/user/1000/sway-ipc.1000.42.sock"), QString()));
    EXPECT_FALSE(barWindowPlaceable(QString(), QStringLiteral("wlroots wm")));
}

} // namespace
} // namespace vantor::statusbar
