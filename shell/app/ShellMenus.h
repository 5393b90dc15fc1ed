#pragma once

#include <functional>
#include <memory>

class QMenu;
class QObject;

namespace vantor {
class CalendarPickerViewModel;
namespace settings {
class CalendarPickerViewController;
}
} // namespace vantor

namespace vantor::shell {

// What the menus' entries do; each runs while `context`, given with them, lives.
struct MenuActions {
    std::function<void()> openSettings;
    std::function<void()> showSearchInput;
    std::function<void()> quit;
};

// The toolbar's menu: the settings, the calendar picker (in its popover configuration) as
// the Calendars submenu's one item, the search and quitting.
struct SettingsMenu {
    std::unique_ptr<QMenu> menu;
    settings::CalendarPickerViewController* picker = nullptr; // owned by the menu
};
SettingsMenu makeSettingsMenu(const CalendarPickerViewModel& pickerViewModel, const MenuActions& actions,
                              QObject& context);

// The main item's right-click menu: the settings and quitting.
std::unique_ptr<QMenu> makeMainItemMenu(const MenuActions& actions, QObject& context);

} // namespace vantor::shell
