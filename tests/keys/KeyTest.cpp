#include <gtest/gtest.h>

#include "shell/keys/view/Key.h"

namespace vantor::shell {
namespace {

struct KeyCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::optional<Key> expected;
};

class KeyFromEvent : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyFromEvent, RecognisesTheKey) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keyFromEvent(c.qtKey, c.modifiers, c.text), c.expected);
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFromEvent,
    testing::Values(KeyCase{"LeftArrow", Qt::Key_Left, none, "", Key::makeArrow(Key::Arrow::left)},
                    KeyCase{"RightArrow", Qt::Key_Right, none, "", Key::makeArrow(Key::Arrow::right)},
                    KeyCase{"DownArrow", Qt::Key_Down, none, "", Key::makeArrow(Key::Arrow::down)},
                    KeyCase{"UpArrow", Qt::Key_Up, none, "", Key::makeArrow(Key::Arrow::up)},
                    KeyCase{"CtrlLeftIsStillAnArrow", Qt::Key_Left, ctrl, "", Key::makeArrow(Key::Arrow::left)},
                    KeyCase{"Escape", Qt::Key_Escape, none, "\x1b", Key::makeEscape()},
                    KeyCase{"CtrlQAsTypedOnX11", Qt::Key_Q, ctrl, "\x11", Key::makeCommand('q')},
                    KeyCase{"CtrlShiftQIsCapital", Qt::Key_Q, ctrl | Qt::ShiftModifier, "\x11", Key::makeCommand('Q')},
                    KeyCase{"CtrlComma", Qt::Key_Comma, ctrl, ",", Key::makeCommand(',')},
                    KeyCase{"CtrlFWithoutText", Qt::Key_F, ctrl, "", Key::makeCommand('f')},
                    KeyCase{"PlainLetterIsNoKey", Qt::Key_Q, none, "q", std::nullopt},
                    KeyCase{"CtrlAloneIsNoKey", Qt::Key_Control, ctrl, "", std::nullopt},
                    KeyCase{"CtrlF5IsNoKey", Qt::Key_F5, ctrl, "", std::nullopt}),
    [](const testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace vantor::shell
