#include <gtest/gtest.h>

#include "platform/desktop/Compositing.h"
#include "tests/support/CaseName.h"

namespace vantor::compositing {
namespace {

struct DisplayCase {
    const char* name;
    const char* display;
    int screen;
};

class ScreenOfDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(ScreenOfDisplay, IsTheScreenTheDisplayValueNames) {
    EXPECT_EQ(screenOfDisplay(GetParam().display), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenOfDisplay,
                         ::testing::Values(DisplayCase{"localDisplay", ":0", 0}, DisplayCase{"secondScreen", ":0.1", 1},
                                           DisplayCase{"remoteHostThirdScreen", "example.org:3.2", 2},
                                           DisplayCase{"unixSocketPath", "unix:1", 0}, DisplayCase{"empty", "", 0},
                                           DisplayCase{"none", nullptr, 0},
                                           DisplayCase{"noDisplayNumber", "garbage", 0}),
                         test::CaseName{});

TEST(Compositing, NoConnectionIsNoCompositingManager) { EXPECT_FALSE(hasCompositingManager(nullptr, 0)); }

} // namespace
} // namespace vantor::compositing
