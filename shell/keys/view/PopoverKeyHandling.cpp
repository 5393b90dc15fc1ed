#include "shell/keys/view/PopoverKeyHandling.h"

namespace vantor::shell {

namespace {

constexpr PopoverKeyDecision passOn() { return {}; }

constexpr PopoverKeyDecision consume(PopoverKeyAction action, Key::Arrow arrow = Key::Arrow::left) {
    return {action, arrow, false};
}

} // namespace

PopoverKeyDecision decidePopoverKey(const PopoverKeyState& state, const std::optional<Key>& key) {
    if (!state.controllerExists || !state.isShowingDetails.has_value() || *state.isShowingDetails || !key) {
        return passOn();
    }
    if (state.settingsWindowShown) {
        return key->kind == Key::Kind::escape ? consume(PopoverKeyAction::dismissSettingsWindow) : passOn();
    }
    switch (key->kind) {
    case Key::Kind::arrow:
        return state.searchFieldEditing ? passOn() : consume(PopoverKeyAction::moveSelection, key->arrow);
    case Key::Kind::command:
        if (key->character == QChar('q')) {
            return consume(PopoverKeyAction::quit);
        }
        if (key->character == QChar('f')) {
            return consume(PopoverKeyAction::showSearchField);
        }
        if (key->character == QChar(',')) {
            return consume(PopoverKeyAction::openSettingsWindow);
        }
        return passOn();
    case Key::Kind::escape:
        return state.searchFieldEditing ? consume(PopoverKeyAction::endSearch) : passOn();
    }
    return passOn();
}

} // namespace vantor::shell
