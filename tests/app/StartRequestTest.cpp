// A start of the program: its options, and how a second start hands over to the running one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/RunningInstance.h"
#include "shell/app/StartRequest.h"

namespace vantor::shell {
namespace {

using Claim = desktop::InstanceChannel::Claim;

// A channel whose answers the test sets; it counts what was asked.
class FakeChannel final : public desktop::InstanceChannel {
public:
    Claim claimAnswer = Claim::taken;
    bool running = false;
    std::optional<std::int64_t> pid;
    std::optional<std::string> toggleError;
    int claims = 0;
    int toggles = 0;

    Claim claim() override {
        ++claims;
        return claimAnswer;
    }
    bool isRunning() override { return running; }
    std::optional<std::int64_t> runningProcessId() override { return pid; }
    std::optional<std::string> toggleRunning() override {
        ++toggles;
        return toggleError;
    }
};

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    StartRequest request;
    bool error;
};

class StartArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(StartArguments, AreReadAsTheProgramsOwnOptionsOnly) {
    const ParsedStart parsed = parseStartArguments(GetParam().arguments);
    EXPECT_EQ(parsed.error.has_value(), GetParam().error) << parsed.error.value_or("");
    if (!GetParam().error) {
        EXPECT_EQ(parsed.request, GetParam().request);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, StartArguments,
    ::testing::Values(ArgumentsCase{"None", {}, StartRequest::run, false},
                      ArgumentsCase{"Toggle", {"--toggle"}, StartRequest::toggle, false},
                      ArgumentsCase{"QtsOwnOptionsStayQts", {"-style", "fusion"}, StartRequest::run, false},
                      ArgumentsCase{
                          "ToggleAmongQtsOptions", {"-style", "fusion", "--toggle"}, StartRequest::toggle, false},
                      ArgumentsCase{"UnknownOption", {"--toogle"}, StartRequest::run, true}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& param) { return std::string(param.param.name); });

TEST(StartArguments, AnUnknownOptionIsNamedWithTheOneThereIs) {
    const ParsedStart parsed = parseStartArguments({"--toogle"});
    ASSERT_TRUE(parsed.error.has_value());
    EXPECT_NE(parsed.error->find("--toogle"), std::string::npos) << *parsed.error;
    EXPECT_NE(parsed.error->find("--toggle"), std::string::npos) << *parsed.error;
}

TEST(HandOver, TheFirstStartTakesTheNameAndRuns) {
    FakeChannel channel;
    const StartOutcome outcome = handOver(StartRequest::run, channel);
    EXPECT_TRUE(outcome.runHere);
    EXPECT_FALSE(outcome.line.has_value());
    EXPECT_EQ(channel.claims, 1);
    EXPECT_EQ(channel.toggles, 0);
}

TEST(HandOver, ASecondStartEndsWithOneLineNamingTheRunningProcess) {
    FakeChannel channel;
    channel.claimAnswer = Claim::heldByAnother;
    channel.running = true;
    channel.pid = 4242;
    const StartOutcome outcome = handOver(StartRequest::run, channel);
    EXPECT_FALSE(outcome.runHere);
    EXPECT_EQ(outcome.exitCode, 0) << "an autostart while the program runs is no failure";
    ASSERT_TRUE(outcome.line.has_value());
    EXPECT_NE(outcome.line->find("4242"), std::string::npos) << *outcome.line;
    EXPECT_EQ(outcome.line->find('\n'), std::string::npos);
    EXPECT_EQ(channel.toggles, 0) << "a plain start opens no popover";
}

TEST(HandOver, WithoutABusTheProgramRunsAsBefore) {
    FakeChannel channel;
    channel.claimAnswer = Claim::unavailable;
    EXPECT_TRUE(handOver(StartRequest::run, channel).runHere);
}

TEST(HandOver, ToggleAsksTheRunningProgramAndNeverRunsASecondCopy) {
    FakeChannel channel;
    channel.running = true;
    const StartOutcome outcome = handOver(StartRequest::toggle, channel);
    EXPECT_FALSE(outcome.runHere);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_FALSE(outcome.line.has_value());
    EXPECT_EQ(channel.toggles, 1);
    EXPECT_EQ(channel.claims, 0) << "a toggle never holds the name";
}

struct ToggleFailureCase {
    const char* name;
    bool running;
    std::optional<std::string> toggleError;
    std::string linePart;
};

class ToggleFailure : public ::testing::TestWithParam<ToggleFailureCase> {};

TEST_P(ToggleFailure, EndsWithAnErrorCodeAndOneLine) {
    FakeChannel channel;
    channel.running = GetParam().running;
    channel.toggleError = GetParam().toggleError;
    const StartOutcome outcome = handOver(StartRequest::toggle, channel);
    EXPECT_FALSE(outcome.runHere);
    EXPECT_NE(outcome.exitCode, 0);
    ASSERT_TRUE(outcome.line.has_value());
    EXPECT_NE(outcome.line->find(GetParam().linePart), std::string::npos) << *outcome.line;
    EXPECT_EQ(channel.claims, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ToggleFailure,
    ::testing::Values(ToggleFailureCase{"NothingRuns", false, std::nullopt, "not running"},
                      ToggleFailureCase{"NoAnswer", true, "Did not receive a reply", "Did not receive a reply"}),
    [](const ::testing::TestParamInfo<ToggleFailureCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace vantor::shell
