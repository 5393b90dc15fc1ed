#pragma once

#include <QString>
#include <Qt>

#include <optional>

namespace vantor::shell {

// A key the popover reacts to: an arrow (whatever modifiers are held), Escape, or a
// character typed together with the command modifier (Ctrl).
struct Key {
    enum class Arrow { left, right, down, up };
    enum class Kind { arrow, command, escape };

    Kind kind = Kind::escape;
    Arrow arrow = Arrow::left; // meaningful for Kind::arrow
    QChar character;           // meaningful for Kind::command

    static Key makeArrow(Arrow direction) { return {Kind::arrow, direction, {}}; }
    static Key makeCommand(QChar typed) { return {Kind::command, Arrow::left, typed}; }
    static Key makeEscape() { return {Kind::escape, Arrow::left, {}}; }

    friend bool operator==(const Key& a, const Key& b) {
        if (a.kind != b.kind) {
            return false;
        }
        switch (a.kind) {
        case Kind::arrow:
            return a.arrow == b.arrow;
        case Kind::command:
            return a.character == b.character;
        case Kind::escape:
            return true;
        }
        return false;
    }
};

// The key a key press stands for, or nothing. `text` is what the press typed; with Ctrl
// held X11 types a control character, so letters are then taken from the key itself
// (upper case with Shift: Ctrl+Shift+Q is "Q", not "q").
std::optional<Key> keyFromEvent(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

} // namespace vantor::shell
