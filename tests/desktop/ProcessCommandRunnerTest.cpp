#include "platform/desktop/ProcessCommandRunner.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

TEST(ProcessCommandRunner, ArgumentsReachTheProgramUnchanged) {
    const test::TemporaryFolder dir;
    const std::string marker = (dir.path() / "marker").string();
    const std::vector<std::string> texts = {
        "a;b", "$(touch " + marker + ")", "`touch " + marker + "`", "; touch " + marker, "two words", "*", "'quoted'",
        ""};
    std::vector<std::string> arguments{"%s\\n"};
    std::string expected;
    for (const std::string& text : texts) {
        arguments.push_back(text);
        expected += text + "\n";
    }

    const CommandResult result = ProcessCommandRunner().run(Command{"printf", arguments});

    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.standardOutput, expected);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(ProcessCommandRunner, ReportsExitStatusAndFailureToStart) {
    ProcessCommandRunner runner;
    const CommandResult failed = runner.run(Command{"sh", {"-c", "exit 3"}});
    EXPECT_TRUE(failed.started);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_FALSE(failed.succeeded());

    const CommandResult missing = runner.run(Command{"vantor-no-such-program", {}});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.succeeded());

    EXPECT_FALSE(runner.startDetached(Command{"vantor-no-such-program", {}}));
}

// Whether the process of that id still runs; ends it when it does, as the test started it.
bool wasRunningAndIsStopped(const std::string& pidText) {
    const pid_t pid = static_cast<pid_t>(std::stol(pidText));
    const bool running = ::kill(pid, 0) == 0;
    if (running) ::kill(pid, SIGKILL);
    return running;
}

TEST(ProcessCommandRunner, ABackgroundChildHoldingTheOutputDoesNotKeepTheRunnerWaiting) {
    const CommandResult result = ProcessCommandRunner().run(Command{"sh", {"-c", "sleep 30 & echo $!"}});
    EXPECT_TRUE(result.succeeded());
    ASSERT_FALSE(result.standardOutput.empty());
    EXPECT_TRUE(wasRunningAndIsStopped(result.standardOutput)) << "returned while the background child ran";
}

TEST(ProcessCommandRunner, ALaunchDoesNotWaitForTheProgramToEnd) {
    const test::TemporaryFolder dir;
    const std::string pipe = (dir.path() / "pid").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ProcessCommandRunner runner(std::chrono::milliseconds(50));
    EXPECT_TRUE(runner.launch(Command{"sh", {"-c", "echo $$ > \"$0\"; exec sleep 30", pipe}}));
    EXPECT_TRUE(wasRunningAndIsStopped(test::readFile(pipe))) << "the launch returned while the program ran";
}

struct LaunchCase {
    const char* name;
    Command command;
    bool succeeds;
};

TEST(ProcessCommandRunner, ALaunchFailsWhenTheProgramCannotStartOrFailsAtOnce) {
    const std::vector<LaunchCase> cases{
        {"missing program", Command{"vantor-no-such-program", {}}, false},
        {"exits with an error", Command{"sh", {"-c", "exit 3"}}, false},
        {"killed by a signal", Command{"sh", {"-c", "kill -9 $$"}}, false},
        {"hands over and exits", Command{"true", {}}, true},
    };
    ProcessCommandRunner runner(std::chrono::milliseconds(5000));
    for (const LaunchCase& c : cases) {
        EXPECT_EQ(runner.launch(c.command), c.succeeds) << c.name;
    }
}

} // namespace
} // namespace vantor
