#pragma once

#include <optional>

#include "shell/keys/view/Key.h"

namespace vantor::shell {

// What the popover's key handler knows when a key is pressed in one of our windows.
struct PopoverKeyState {
    bool controllerExists = true;
    std::optional<bool> isShowingDetails; // nothing when it cannot be read
    bool settingsWindowShown = false;
    bool searchFieldEditing = false;
};

enum class PopoverKeyAction {
    none,
    dismissSettingsWindow,
    moveSelection, // with `arrow`
    quit,
    showSearchField,
    openSettingsWindow,
    endSearch, // clears the search text and hides the field
};

struct PopoverKeyDecision {
    PopoverKeyAction action = PopoverKeyAction::none;
    Key::Arrow arrow = Key::Arrow::left; // meaningful for moveSelection
    bool passOn = true;                  // false: the key is consumed

    friend bool operator==(const PopoverKeyDecision&, const PopoverKeyDecision&) = default;
};

// The popover's key table: the first rule that applies decides. Any state it cannot decide
// on passes the key on unchanged.
PopoverKeyDecision decidePopoverKey(const PopoverKeyState& state, const std::optional<Key>& key);

} // namespace vantor::shell
