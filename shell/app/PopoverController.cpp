#include "shell/app/PopoverController.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

#include "controls/ImageButton.h"
#include "controls/Popover.h"
#include "controls/PopoverPlacement.h"
#include "controls/ScreenInput.h"
#include "core/services/ScreenProviding.h"
#include "platform/rx/BackgroundScheduler.h"
#include "platform/rx/qt/Bind.h"
#include "platform/rx/qt/ControlEvents.h"
#include "platform/statusbar/StatusItem.h"
#include "platform/threads/FreedMemory.h"
#include "settings/model/SettingsViewModel.h"
#include "settings/view/SettingsViewController.h"
#include "shell/app/StandardKeyActions.h"
#include "shell/popover/view/PopoverContentView.h"

namespace vantor::shell {

PopoverController::PopoverController(popover::PopoverContentView& content, statusbar::StatusItem& mainItem,
                                     settings::SettingsViewController& settingsWindow,
                                     const SettingsViewModel& settings,
                                     std::shared_ptr<const ScreenProviding> screenProvider,
                                     rx::Observer<std::string> searchText, rx::Observer<rx::Unit> didDisappear) :
      content_(content),
      mainItem_(mainItem), settingsWindow_(settingsWindow), settings_(settings),
      screenProvider_(std::move(screenProvider)), searchText_(std::move(searchText)),
      didDisappear_(std::move(didDisappear)), popoverDisposeBag_(std::make_unique<rx::DisposeBag>()) {}

PopoverController::~PopoverController() {
    if (popover_) {
        popover_->removeEventFilter(this);
        content_.view().setParent(nullptr);
        delete popover_.data();
    }
}

void PopoverController::itemClicked() {
    if (isShown()) {
        close();
        return;
    }
    if (!closingPress_.takeIsSameClick(popoverAnchor())) {
        open();
    }
}

bool PopoverController::isShown() const { return popover_ && popover_->isVisible(); }

controls::Popover* PopoverController::popover() const { return popover_.data(); }

void PopoverController::close() {
    if (popover_) {
        popover_->close();
    }
}

void PopoverController::open() {
    // One popover per click: a click is taken again once the earlier popover is gone.
    if (!clicks_.tryAccept()) {
        return;
    }
    content_.loadView();
    viewWillAppear();
    QWidget& view = content_.view();
    auto holder = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(holder.get()); // owned by the holder
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&view);
    view.show();
    const auto behavior = content_.pinButton().isChecked() ? controls::PopoverBehavior::applicationDefined
                                                           : controls::PopoverBehavior::transient;
    QPointer<controls::Popover> popover = controls::Popover::create(std::move(holder), behavior);
    popover->setObjectName(QStringLiteral("mainPopover"));
    popover_ = popover;
    popoverObject_ = popover.data();
    clicks_.opened(popover.data());
    addStandardKeyActions(*popover);
    popover->installEventFilter(this);
    popover->whenReleased(this, [this] {
        // Ends every subscription of that popover.
        popoverDisposeBag_ = std::make_unique<rx::DisposeBag>();
        // The window and what only it held are gone: their memory goes back to the system
        // off the main thread, while nothing waits for it.
        rx::BackgroundScheduler().scheduleNow([] { threads::returnFreedMemory(); });
    });
    setUpPopover(*popover);
    popoverWillShow();
    viewDidAppear();
}

void PopoverController::setUpPopover(controls::Popover& popover) {
    QPointer<controls::Popover> guard(&popover);
    // The settings window keeps the popover open while it is shown; when it goes, the pin
    // decides. Both connections end with the popover.
    connect(&settingsWindow_, &settings::SettingsViewController::aboutToAppear, &popover, [guard] {
        if (guard) {
            guard->setBehavior(controls::PopoverBehavior::applicationDefined);
        }
    });
    const auto settingsDidDisappear = [this, guard] {
        if (guard && !content_.pinButton().isChecked()) {
            guard->setBehavior(controls::PopoverBehavior::transient);
        }
    };
    connect(&settingsWindow_, &settings::SettingsViewController::didDisappear, &popover, settingsDidDisappear);
    settingsDidDisappear();
    // The popover stays on top: the settings window stands beside it, and where there is no
    // room on either side the popover closes rather than cover the window.
    settingsWindow_.setKeptClearOf(
        [guard]() -> std::optional<QRect> {
            if (guard && guard->isVisible()) {
                return guard->frameGeometry();
            }
            return std::nullopt;
        },
        [guard] {
            if (guard) {
                guard->close();
            }
        });
    // The pin, at once and at every change: on keeps the popover open, off lets a click
    // elsewhere close it.
    rx::qt::checkedValues(content_.pinButton())
        .subscribe([guard](bool pinned) {
            if (guard) {
                guard->setBehavior(pinned ? controls::PopoverBehavior::applicationDefined
                                          : controls::PopoverBehavior::transient);
            }
        })
        .disposedBy(*popoverDisposeBag_);
    // The background of the material of the settings, also when it changes while open.
    rx::qt::bind(settings_.popoverMaterial(), &popover, [guard](PopoverMaterial material) {
        if (guard) {
            guard->setMaterial(material);
        }
    });
    // Shown below the main item for the current screens, and again after each change of them.
    rx::qt::bind(screenProvider_->screenObservable(), &popover, [this, guard](const Screen&) {
        if (guard && !guard->property("closing").toBool()) {
            guard->showBelow(popoverAnchor());
        }
    });
}

void PopoverController::viewWillAppear() {
    searchText_.onNext(std::string());
    content_.setSearchInputHidden(true);
}

void PopoverController::viewDidAppear() {
    if (popover_) {
        popover_->activateWindow();
    }
    content_.scrollListToTop();
}

void PopoverController::popoverWillShow() {
    // Qt sees no pointer outside its windows: the X server reports its moves while the
    // popover is open, so a still pointer costs nothing.
    pointerMoves_ = std::make_unique<controls::ScreenInput>(controls::ScreenInput::Kinds::pressesAndMoves);
    connect(pointerMoves_.get(), &controls::ScreenInput::moved, this, &PopoverController::checkPointer);
}

void PopoverController::checkPointer(QPoint pointer) {
    if (!popover_ || !popover_->isVisible()) {
        return;
    }
    // The main screen is the one the popover hangs on; the pointer on another display closes it.
    const QScreen* screen = QGuiApplication::screenAt(popover_->anchor().center());
    if (screen == nullptr) {
        return;
    }
    if (!screen->geometry().contains(pointer)) {
        popover_->close();
    }
}

QRect PopoverController::popoverAnchor() const {
    const QRect item = mainItem_.screenRect();
    if (item.isValid()) {
        return item;
    }
    // No click on a panel's item yet: the corner of the screen where the panel is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? controls::panelCornerAnchor(screen->geometry(), screen->availableGeometry()) : item;
}

void PopoverController::popoverWillClose() {
    if (popover_) {
        popover_->setProperty("closing", true);
        closingPress_.remember(popover_->closingPress());
    }
    pointerMoves_.reset();
    // The view outlives the popover: it leaves before the window is deleted.
    content_.view().hide();
    content_.view().setParent(nullptr);
    didDisappear_.onNext(rx::unit);
}

bool PopoverController::eventFilter(QObject* watched, QEvent* event) {
    // Compared by address only: the popover may be in its destructor already.
    if (event->type() == QEvent::Hide && watched == popoverObject_ && content_.view().parent() != nullptr) {
        popoverWillClose();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantor::shell
