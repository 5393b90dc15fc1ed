#include "shell/app/KeyHandler.h"

#include <QKeyEvent>
#include <QPointer>

#include <utility>

#include "core/shortcuts/GlobalShortcuts.h"
#include "settings/view/SettingsViewController.h"
#include "shell/keys/view/PopoverKeyHandling.h"
#include "shell/popover/view/PopoverContentView.h"

namespace vantor::shell {

namespace {

// The name the General tab records the popover's global shortcut under.
const std::string showMainPopoverShortcut = "showMainPopover";

} // namespace

KeyHandler::KeyHandler(rx::BehaviorSubject<bool> isShowingDetails, settings::SettingsViewController& settingsWindow,
                       popover::PopoverContentView& content, rx::Observer<Key::Arrow> arrows,
                       rx::Observer<std::string> searchText, KeyActions actions) :
      isShowingDetails_(std::move(isShowingDetails)),
      settingsWindow_(settingsWindow), content_(content), arrows_(std::move(arrows)),
      searchText_(std::move(searchText)), actions_(std::move(actions)) {}

KeyHandler::~KeyHandler() { keyboard_.removeEventMonitor(); }

void KeyHandler::install(GlobalShortcuts* globalShortcuts) {
    keyboard_.removeEventMonitor();
    keyboard_.handler = [guard = QPointer<KeyHandler>(this)](const QKeyEvent& event) {
        if (!guard) {
            return Keyboard::Disposition::passOn;
        }
        return guard->handleKey(event);
    };
    keyboard_.installEventMonitor();
    if (globalShortcuts != nullptr) {
        globalShortcuts->onKeyUp(showMainPopoverShortcut, [guard = QPointer<KeyHandler>(this)] {
            if (guard) {
                guard->actions_.toggleMainPopover();
            }
        });
    }
}

Keyboard::Disposition KeyHandler::handleKey(const QKeyEvent& event) {
    PopoverKeyState state;
    state.isShowingDetails = isShowingDetails_.value();
    state.settingsWindowShown = settingsWindow_.isVisible();
    state.searchFieldEditing = content_.isSearchFieldEditing();
    const PopoverKeyDecision decision =
        decidePopoverKey(state, keyFromEvent(event.key(), event.modifiers(), event.text()));
    switch (decision.action) {
    case PopoverKeyAction::none:
        break;
    case PopoverKeyAction::dismissSettingsWindow:
        settingsWindow_.close();
        break;
    case PopoverKeyAction::moveSelection:
        arrows_.onNext(decision.arrow);
        break;
    case PopoverKeyAction::quit:
        actions_.quit();
        break;
    case PopoverKeyAction::showSearchField:
        actions_.showSearchInput();
        break;
    case PopoverKeyAction::openSettingsWindow:
        actions_.openSettings();
        break;
    case PopoverKeyAction::endSearch:
        searchText_.onNext(std::string());
        content_.setSearchInputHidden(true);
        break;
    }
    return decision.passOn ? Keyboard::Disposition::passOn : Keyboard::Disposition::consume;
}

} // namespace vantor::shell
