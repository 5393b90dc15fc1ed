#pragma once

#include <functional>
#include <string>

class QWidget;

namespace vantor::eventviews {

// How the failure of an item's action is shown to the user. The desktop's default is a
// window-modal message box that does not block the caller; tests put in their own.
using ActionAlert = std::function<void(QWidget* parent, const std::string& message)>;

// Replaces the alert (none restores the default) and gives back the one it replaced.
ActionAlert setActionAlert(ActionAlert alert);

void showActionAlert(QWidget* parent, const std::string& message);

} // namespace vantor::eventviews
