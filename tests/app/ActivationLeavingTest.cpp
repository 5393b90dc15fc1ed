// When the desktop's active window leaves our windows for another program's.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/app/ActivationLeaving.h"

namespace vantor::shell {
namespace {

constexpr ActivationLeaving::WindowId popover = 0x400006;
constexpr ActivationLeaving::WindowId details = 0x400009;
constexpr ActivationLeaving::WindowId settingsWindow = 0x40000c;
constexpr ActivationLeaving::WindowId terminal = 0x600002;
constexpr ActivationLeaving::WindowId none = 0;

struct LeavingCase {
    const char* name;
    std::vector<ActivationLeaving::WindowId> activeWindows; // in the order the desktop reports them
    int leavings;
};

class Leaving : public ::testing::TestWithParam<LeavingCase> {};

TEST_P(Leaving, IsToldOnlyWhenTheActiveWindowMovesFromOursToAnotherProgramsOrNone) {
    const std::set<ActivationLeaving::WindowId> ours{popover, details, settingsWindow};
    int leavings = 0;
    ActivationLeaving leaving([&ours](ActivationLeaving::WindowId window) { return ours.contains(window); },
                              [&leavings] { ++leavings; });
    for (const ActivationLeaving::WindowId window : GetParam().activeWindows) {
        leaving.activeWindowChanged(window);
    }
    EXPECT_EQ(leavings, GetParam().leavings);
}

INSTANTIATE_TEST_SUITE_P(
    ActiveWindows, Leaving,
    ::testing::Values(LeavingCase{"AClickIntoAnX11Program", {popover, terminal}, 1},
                      LeavingCase{"AClickIntoAWaylandWindowLeavesNone", {popover, none}, 1},
                      LeavingCase{"ToTheDetailsPopoverAndTheSettingsWindow", {popover, details, settingsWindow}, 0},
                      LeavingCase{"FromTheDetailsToAnotherProgram", {popover, details, terminal}, 1},
                      LeavingCase{"OtherProgramsAmongThemselves", {terminal, none, terminal}, 0},
                      LeavingCase{"BeforeOursWasEverActive", {none, terminal}, 0},
                      LeavingCase{"AgainAfterComingBack", {popover, terminal, popover, none}, 2},
                      LeavingCase{"TheSameReportTwice", {popover, terminal, terminal}, 1}),
    [](const ::testing::TestParamInfo<LeavingCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vantor::shell
