#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observer.h"
#include "platform/rx/Unit.h"
#include "shell/app/ClosingPress.h"
#include "shell/app/OnePopoverPerClick.h"

namespace vantor {
class ScreenProviding;
class SettingsViewModel;
namespace controls {
class Popover;
class ScreenInput;
} // namespace controls
namespace settings {
class SettingsViewController;
}
namespace statusbar {
class StatusItem;
}
namespace shell::popover {
class PopoverContentView;
}
} // namespace vantor

namespace vantor::shell {

// The main popover's controller: at every opening it lays the content out on first use, puts
// it in a new popover below the main item and keeps the popover's behaviour (the pin, the
// settings window) and material up to date; at closing it takes the content back. It closes
// the popover when the pointer moves to another screen, and a click on the item that only
// reports the press that closed the popover opens nothing. Main thread only.
class PopoverController final : public QObject {
public:
    // `searchText` is emptied before each opening; `didDisappear` hears of each closing.
    PopoverController(popover::PopoverContentView& content, statusbar::StatusItem& mainItem,
                      settings::SettingsViewController& settingsWindow, const SettingsViewModel& settings,
                      std::shared_ptr<const ScreenProviding> screenProvider, rx::Observer<std::string> searchText,
                      rx::Observer<rx::Unit> didDisappear);
    ~PopoverController() override;
    PopoverController(const PopoverController&) = delete;
    PopoverController& operator=(const PopoverController&) = delete;

    // A left click on the main item: closes the shown popover, else opens one unless the
    // click is the one whose press closed the popover just now.
    void itemClicked();
    // The next click is a new one, whatever press closed the popover last.
    void forgetClosingPress() { closingPress_.forget(); }
    bool isShown() const;
    void close();

    controls::Popover* popover() const;

private:
    void open();
    void setUpPopover(controls::Popover& popover);
    void viewWillAppear();
    void viewDidAppear();
    void popoverWillShow();
    void popoverWillClose();
    void checkPointer(QPoint pointer);
    // Where the popover hangs: the main item, or the corner of the panel's screen while the
    // item's place is not known.
    QRect popoverAnchor() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    popover::PopoverContentView& content_;
    statusbar::StatusItem& mainItem_;
    settings::SettingsViewController& settingsWindow_;
    const SettingsViewModel& settings_;
    std::shared_ptr<const ScreenProviding> screenProvider_;
    rx::Observer<std::string> searchText_;
    rx::Observer<rx::Unit> didDisappear_;

    std::unique_ptr<rx::DisposeBag> popoverDisposeBag_;
    std::unique_ptr<controls::ScreenInput> pointerMoves_; // while the popover is open
    // The press outside our windows that closed the popover last, until a click takes it.
    ClosingPress closingPress_;
    OnePopoverPerClick clicks_;
    QPointer<controls::Popover> popover_;
    const QObject* popoverObject_ = nullptr; // the shown popover's address, never dereferenced
};

} // namespace vantor::shell
