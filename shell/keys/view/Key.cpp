#include "shell/keys/view/Key.h"

namespace vantor::shell {

namespace {

QChar typedCharacter(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    if (!text.isEmpty() && text.front().isPrint()) {
        return text.front();
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        const char letter = static_cast<char>('a' + (qtKey - Qt::Key_A));
        return modifiers.testFlag(Qt::ShiftModifier) ? QChar(letter).toUpper() : QChar(letter);
    }
    if (qtKey >= Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde) {
        return QChar(qtKey);
    }
    return {};
}

} // namespace

std::optional<Key> keyFromEvent(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::makeArrow(Key::Arrow::left);
    case Qt::Key_Right:
        return Key::makeArrow(Key::Arrow::right);
    case Qt::Key_Down:
        return Key::makeArrow(Key::Arrow::down);
    case Qt::Key_Up:
        return Key::makeArrow(Key::Arrow::up);
    case Qt::Key_Escape:
        return Key::makeEscape();
    default:
        break;
    }
    if (!modifiers.testFlag(Qt::ControlModifier)) {
        return std::nullopt;
    }
    const QChar typed = typedCharacter(qtKey, modifiers, text);
    if (typed.isNull()) {
        return std::nullopt;
    }
    return Key::makeCommand(typed);
}

} // namespace vantor::shell
