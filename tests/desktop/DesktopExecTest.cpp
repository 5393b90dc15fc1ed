#include "platform/desktop/DesktopExec.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using Args = std::vector<std::string>;

struct ExecCase {
    std::string exec;
    std::optional<Args> arguments;
};

TEST(DesktopExec, SplitsExecValues) {
    const ExecFields fields{"Calendar", "cal-icon", "/usr/share/applications/cal.desktop"};
    const std::vector<ExecCase> cases = {
        {"gnome-calendar %U", Args{"gnome-calendar"}},
        {"thunderbird -url %u --new", Args{"thunderbird", "-url", "--new"}},
        {R"("/opt/My App/bin/app" --name=%c)", Args{"/opt/My App/bin/app", "--name=Calendar"}},
        {R"(app "a \"b\" \$HOME \`x\` \\\\ c")", Args{"app", R"(a "b" $HOME `x` \ c)"}},
        {"app 100%% %i", Args{"app", "100%", "--icon", "cal-icon"}},
        {"app %k", Args{"app", "/usr/share/applications/cal.desktop"}},
        {R"(app "")", Args{"app", ""}},
        {R"(app\stwo)", Args{"app", "two"}},
        {R"(app "open)", std::nullopt},
        {"", std::nullopt},
        {"%U", std::nullopt},
    };
    for (const ExecCase& c : cases) {
        EXPECT_EQ(execArguments(c.exec, fields), c.arguments) << c.exec;
    }
}

TEST(DesktopExec, ExecValueRunsExactlyTheArguments) {
    const Args arguments = {"/home/a b/vantor", "q\"uote", "$(rm -rf ~)",         "`id`",
                            "back\\slash",      "100%u",   "new\nline;Exec=evil", "tab\there"};
    const std::string value = execValue(arguments);
    EXPECT_EQ(value.find('\n'), std::string::npos);
    EXPECT_EQ(execArguments(value, ExecFields{}), arguments);
}

} // namespace
} // namespace vantor
