// Where the bar window goes: at the top of the usable area that the panels leave, across its
// width, without following its own reservation down the screen.
#include <optional>

#include <gtest/gtest.h>

#include "platform/statusbar/BarPlacement.h"

namespace vantor::statusbar {
namespace {

constexpr int barHeight = 24;
const QRect screen(0, 0, 1366, 768);

struct PlacementCase {
    const char* name;
    QRect workArea;
    std::optional<QRect> reserved;
    QRect expected;
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class BarPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BarPlacementTest, TheBarTakesTheTopOfTheAreaThePanelsLeave) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(barFrame(screen, c.workArea, c.reserved, barHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, BarPlacementTest,
    ::testing::Values(
        // No panel: the screen's top edge.
        PlacementCase{"bareScreen", screen, std::nullopt, QRect(0, 0, 1366, barHeight)},
        // GNOME's top bar (27 px) leaves the area below it.
        PlacementCase{"belowGnomesTopBar", QRect(0, 27, 1366, 741), std::nullopt, QRect(0, 27, 1366, barHeight)},
        // Once the window manager counts the bar's own strip, the area starts below the bar:
        // that is the bar's own doing, and it stays.
        PlacementCase{"ownStripCounted", QRect(0, 51, 1366, 717), QRect(0, 27, 1366, barHeight),
                      QRect(0, 27, 1366, barHeight)},
        PlacementCase{"ownStripAloneAtTheTop", QRect(0, 24, 1366, 744), QRect(0, 0, 1366, barHeight),
                      QRect(0, 0, 1366, barHeight)},
        // A top panel that grows past the bar's strip pushes it down.
        PlacementCase{"panelGrewPastTheBar", QRect(0, 60, 1366, 708), QRect(0, 27, 1366, barHeight),
                      QRect(0, 60, 1366, barHeight)},
        // A reservation the window manager has not taken in yet: the area is the others'.
        PlacementCase{"ownStripNotYetCounted", QRect(0, 28, 1366, 740), QRect(0, 0, 1366, barHeight),
                      QRect(0, 28, 1366, barHeight)},
        // A panel on the left edge: the bar spans only the usable width.
        PlacementCase{"leftPanel", QRect(48, 0, 1318, 768), std::nullopt, QRect(48, 0, 1318, barHeight)},
        // A bottom panel leaves the top edge alone.
        PlacementCase{"bottomPanel", QRect(0, 0, 1366, 740), std::nullopt, QRect(0, 0, 1366, barHeight)},
        // A work area that says nothing useful counts as the whole screen.
        PlacementCase{"emptyWorkArea", QRect(), std::nullopt, QRect(0, 0, 1366, barHeight)},
        PlacementCase{"workAreaOffTheScreen", QRect(2000, 0, 100, 100), std::nullopt, QRect(0, 0, 1366, barHeight)},
        // A reservation left from another screen is not this one's.
        PlacementCase{"reservationOnAnotherScreen", QRect(0, 28, 1366, 740), QRect(1366, 4, 1280, barHeight),
                      QRect(0, 28, 1366, barHeight)}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.name); });

// A second screen to the right: its own top edge and width.
TEST(BarPlacementOnASecondScreen, TheScreensOwnAreaCounts) {
    const QRect right(1366, 0, 1920, 1080);
    EXPECT_EQ(barFrame(right, QRect(1366, 32, 1920, 1048), std::nullopt, barHeight), QRect(1366, 32, 1920, barHeight));
}

} // namespace
} // namespace vantor::statusbar
