#include "shell/app/ShellMenus.h"

#include <QMenu>
#include <QWidgetAction>

#include <functional>
#include <string>

#include "core/text/LocalizedTexts.h"
#include "settings/view/CalendarPickerViewController.h"

namespace vantor::shell {

namespace {

QAction* addEntry(QMenu& menu, const std::string& title, const QKeySequence& shortcut,
                  const std::function<void()>& action, QObject& context) {
    QAction* entry = menu.addAction(QString::fromStdString(title));
    entry->setShortcut(shortcut);
    QObject::connect(entry, &QAction::triggered, &context, [action] { action(); });
    return entry;
}

} // namespace

SettingsMenu makeSettingsMenu(const CalendarPickerViewModel& pickerViewModel, const MenuActions& actions,
                              QObject& context) {
    SettingsMenu made{std::make_unique<QMenu>()};
    QMenu& menu = *made.menu;
    addEntry(menu, texts::settingsTitle(), QKeySequence(Qt::CTRL | Qt::Key_Comma), actions.openSettings, context);
    menu.addSeparator();
    // The calendar picker, in its popover configuration, is the submenu's one item.
    QMenu* calendars = menu.addMenu(QString::fromStdString(texts::settingsTabCalendars()));
    auto* pickerItem = new QWidgetAction(calendars); // owned by the submenu
    made.picker =
        new settings::CalendarPickerViewController(pickerViewModel, settings::CalendarPickerConfiguration::picker);
    pickerItem->setDefaultWidget(made.picker); // the item owns the picker
    calendars->addAction(pickerItem);
    addEntry(menu, texts::search(), QKeySequence(Qt::CTRL | Qt::Key_F), actions.showSearchInput, context);
    menu.addSeparator();
    addEntry(menu, texts::quit(), QKeySequence(Qt::CTRL | Qt::Key_Q), actions.quit, context);
    return made;
}

std::unique_ptr<QMenu> makeMainItemMenu(const MenuActions& actions, QObject& context) {
    auto menu = std::make_unique<QMenu>();
    addEntry(*menu, texts::settingsTitle(), QKeySequence(Qt::CTRL | Qt::Key_Comma), actions.openSettings, context);
    menu->addSeparator();
    addEntry(*menu, texts::quit(), QKeySequence(Qt::CTRL | Qt::Key_Q), actions.quit, context);
    return menu;
}

} // namespace vantor::shell
