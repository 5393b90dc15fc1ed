#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

class QWidget;

namespace vantor::shell {

// One of the application's standard editing keys: a literal title, the platform's key and
// the slot of the focused widget that it triggers (empty: the window closes).
struct StandardKeyAction {
    QString title;
    QKeySequence::StandardKey key;
    const char* focusSlot;
};

// "Close Window", "Undo", "Redo", "Cut", "Copy", "Paste", "Select All", in this order.
const std::vector<StandardKeyAction>& standardKeyActions();

// Adds the standard editing keys to a window: each acts on whatever widget has the keyboard
// focus in that window (the search field, the settings' text fields); "Close Window" closes
// the window. A focused widget that handles the key itself (a line edit) keeps doing so.
void addStandardKeyActions(QWidget& window);

} // namespace vantor::shell
