#include <gtest/gtest.h>

#include "shell/keys/view/PopoverKeyHandling.h"

namespace vantor::shell {
namespace {

using Action = PopoverKeyAction;

struct DecisionCase {
    const char* name;
    PopoverKeyState state;
    std::optional<Key> key;
    PopoverKeyDecision expected;
};

class PopoverKeyTable : public testing::TestWithParam<DecisionCase> {};

TEST_P(PopoverKeyTable, DecidesByTheFirstRuleThatApplies) {
    const DecisionCase& c = GetParam();
    EXPECT_EQ(decidePopoverKey(c.state, c.key), c.expected);
}

constexpr PopoverKeyState idle{true, false, false, false};
constexpr PopoverKeyState gone{false, false, false, false};
constexpr PopoverKeyState unreadable{true, std::nullopt, false, false};
constexpr PopoverKeyState details{true, true, false, false};
constexpr PopoverKeyState settings{true, false, true, false};
constexpr PopoverKeyState searching{true, false, false, true};
constexpr PopoverKeyState settingsOverSearch{true, false, true, true};

const PopoverKeyDecision passed{};
PopoverKeyDecision consumed(Action action, Key::Arrow arrow = Key::Arrow::left) { return {action, arrow, false}; }

const Key left = Key::makeArrow(Key::Arrow::left);
const Key up = Key::makeArrow(Key::Arrow::up);
const Key escape = Key::makeEscape();
Key command(char c) { return Key::makeCommand(QChar(c)); }

INSTANTIATE_TEST_SUITE_P(
    Rows, PopoverKeyTable,
    testing::Values(DecisionCase{"ControllerGonePassesOn", gone, command('q'), passed},
                    DecisionCase{"UnreadableDetailsStatePassesOn", unreadable, left, passed},
                    DecisionCase{"DetailsShownPassesQuitOn", details, command('q'), passed},
                    DecisionCase{"DetailsShownPassesArrowOn", details, left, passed},
                    DecisionCase{"DetailsShownPassesEscapeOn", details, escape, passed},
                    DecisionCase{"UnknownKeyPassesOn", idle, std::nullopt, passed},
                    DecisionCase{"EscapeClosesSettingsWindow", settings, escape,
                                 consumed(Action::dismissSettingsWindow)},
                    DecisionCase{"EscapeClosesSettingsWindowBeforeSearch", settingsOverSearch, escape,
                                 consumed(Action::dismissSettingsWindow)},
                    DecisionCase{"QuitIgnoredWhileSettingsShown", settings, command('q'), passed},
                    DecisionCase{"SearchIgnoredWhileSettingsShown", settings, command('f'), passed},
                    DecisionCase{"ArrowWhileTypingMovesCaret", searching, left, passed},
                    DecisionCase{"ArrowMovesSelection", idle, left, consumed(Action::moveSelection, Key::Arrow::left)},
                    DecisionCase{"UpArrowMovesSelection", idle, up, consumed(Action::moveSelection, Key::Arrow::up)},
                    DecisionCase{"CommandQQuits", idle, command('q'), consumed(Action::quit)},
                    DecisionCase{"CommandQQuitsWhileTyping", searching, command('q'), consumed(Action::quit)},
                    DecisionCase{"CapitalQIsNotQuit", idle, command('Q'), passed},
                    DecisionCase{"CommandFShowsSearch", idle, command('f'), consumed(Action::showSearchField)},
                    DecisionCase{"CommandCommaOpensSettings", idle, command(','), consumed(Action::openSettingsWindow)},
                    DecisionCase{"OtherCommandPassesOn", idle, command('c'), passed},
                    DecisionCase{"EscapeWhileTypingEndsSearch", searching, escape, consumed(Action::endSearch)},
                    DecisionCase{"EscapeOtherwisePassesOn", idle, escape, passed}),
    [](const testing::TestParamInfo<DecisionCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace vantor::shell
