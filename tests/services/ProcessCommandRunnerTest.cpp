#include "core/services/ProcessCommandRunner.h"

#include <gtest/gtest.h>

#include "tests/support/TemporaryFolder.h"

namespace vantor {
namespace {

TEST(ProcessCommandRunner, ArgumentsReachTheProgramUnchanged) {
    const test::TemporaryFolder dir;
    const std::string marker = (dir.path() / "marker").string();
    const std::vector<std::string> texts = {"a;b", "$(touch " + marker + ")", "`touch " + marker + "`",
                                            "; touch " + marker, "two words", "*", "'quoted'", ""};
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

} // namespace
} // namespace vantor
