#include "platform/statusbar/StatusBar.h"

#include "platform/statusbar/SwitchingStatusBar.h"

namespace vantor::statusbar {

StatusBarChoice statusBarChoice(std::string_view setting) {
    if (setting == "tray") {
        return StatusBarChoice::tray;
    }
    if (setting == "bar") {
        return StatusBarChoice::bar;
    }
    return StatusBarChoice::automatic;
}

std::unique_ptr<StatusBar> makeStatusBar(StatusBarOptions options) {
    switch (options.choice) {
    case StatusBarChoice::tray:
        return makeTrayStatusBar(std::move(options));
    case StatusBarChoice::bar:
        return makeBarWindowStatusBar(std::move(options));
    case StatusBarChoice::automatic:
        break;
    }
    return std::make_unique<SwitchingStatusBar>(std::move(options));
}

} // namespace vantor::statusbar
