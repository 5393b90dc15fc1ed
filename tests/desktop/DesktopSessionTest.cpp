// Whether the program finds a desktop session to show itself in, before Qt is started.
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop/DesktopSession.h"

namespace vantor::desktop {
namespace {

using Variables = std::map<std::string, std::string>;

std::function<std::optional<std::string>(const std::string&)> environmentOf(Variables variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found != variables.end() ? std::optional(found->second) : std::nullopt;
    };
}

struct SessionCase {
    const char* name;
    Variables variables;
    std::optional<std::string> expectedPart; // a part of the one line; none: a session is there
};

class MissingDesktopSession : public ::testing::TestWithParam<SessionCase> {};

TEST_P(MissingDesktopSession, SaysWhyInOneLine) {
    const std::optional<std::string> missing = missingDesktopSession(environmentOf(GetParam().variables));
    if (!GetParam().expectedPart) {
        EXPECT_FALSE(missing.has_value()) << *missing;
        return;
    }
    ASSERT_TRUE(missing.has_value());
    EXPECT_NE(missing->find(*GetParam().expectedPart), std::string::npos) << *missing;
    EXPECT_EQ(missing->find('\n'), std::string::npos) << *missing;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, MissingDesktopSession,
    ::testing::Values(
        SessionCase{"NoWindowSystem", {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        SessionCase{"WaylandWithoutXWayland", {{"WAYLAND_DISPLAY", "wayland-1"}}, "no XWayland"},
        SessionCase{"WaylandWithAnEmptyDisplay", {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ""}}, "no XWayland"},
        SessionCase{"WaylandPlatformAskedWithoutXWayland",
                    {{"WAYLAND_DISPLAY", "wayland-1"}, {"QT_QPA_PLATFORM", "wayland"}},
                    "no XWayland"},
        SessionCase{"XWaylandDisplayUnreachable",
                    {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":987"}},
                    "the X display :987 cannot be reached"},
        SessionCase{"XDisplayUnreachable", {{"DISPLAY", ":987"}}, "the X display :987 cannot be reached"},
        SessionCase{"OffscreenNeedsNoDisplay", {{"QT_QPA_PLATFORM", "offscreen"}}, std::nullopt}),
    [](const ::testing::TestParamInfo<SessionCase>& param) { return std::string(param.param.name); });

struct PlatformCase {
    const char* name;
    Variables variables;
    bool onX11;
};

class RunsOnX11 : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(RunsOnX11, UnlessAPlatformWithoutWindowSystemIsAsked) {
    EXPECT_EQ(runsOnX11(environmentOf(GetParam().variables)), GetParam().onX11);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, RunsOnX11,
    ::testing::Values(PlatformCase{"NothingAsked", {{"DISPLAY", ":0"}}, true},
                      PlatformCase{
                          "WaylandAskedBySession",
                          {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-1"}, {"QT_QPA_PLATFORM", "wayland"}},
                          true},
                      PlatformCase{"WaylandListAskedBySession", {{"QT_QPA_PLATFORM", "wayland;xcb"}}, true},
                      PlatformCase{"XcbAsked", {{"QT_QPA_PLATFORM", "xcb"}}, true},
                      PlatformCase{"OffscreenAsked", {{"QT_QPA_PLATFORM", "offscreen"}}, false}),
    [](const ::testing::TestParamInfo<PlatformCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vantor::desktop
