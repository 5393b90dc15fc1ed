#include "shell/app/NextItemsController.h"

#include <QEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "controls/Popover.h"
#include "core/icons/CountdownSquare.h"
#include "events/view/EventDetailsView.h"
#include "events/view/contextmenu/ContextMenu.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Scheduling.h"
#include "platform/rx/qt/Bind.h"
#include "platform/statusbar/StatusItem.h"
#include "settings/model/SettingsViewModel.h"
#include "shell/app/ClosingPress.h"
#include "shell/app/NextItemMenu.h"
#include "shell/app/OnePopoverPerClick.h"
#include "shell/app/StandardKeyActions.h"
#include "shell/app/StatusItemClickHandler.h"
#include "shell/next/model/NextEventViewModel.h"
#include "shell/next/view/NextEventView.h"
#include "shell/status/model/StatusItemSquares.h"

namespace vantor::shell {

namespace {

// A next item's square pictures: the short countdown on the calendar's colour.
QList<QImage> countdownSquares(const std::string& shortTime, const Color& color, bool inProgress) {
    const QColor shown = QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), 1.0f);
    QList<QImage> squares;
    for (const int side : traySquareSides) {
        squares.append(drawCountdownSquare(side, shown, inProgress, shortTime));
    }
    return squares;
}

} // namespace

struct NextItemsController::NextItem {
    explicit NextItem(statusbar::StatusItem& statusItem) : item(statusItem) {}
    statusbar::StatusItem& item;
    StatusItemClickHandler clickHandler;
    OnePopoverPerClick clicks;
    ClosingPress closingPress;
    QPointer<controls::Popover> details;
    std::unique_ptr<QMenu> menu;
    std::shared_ptr<NextItemContextMenu> latestMenu;
    rx::DisposeBag waitBag;
};

NextItemsController::NextItemsController(const SettingsViewModel& settings, rx::BehaviorSubject<bool> isShowingDetails,
                                         rx::SchedulerPtr mainAsyncScheduler) :
      settings_(settings),
      isShowingDetails_(std::move(isShowingDetails)), mainAsyncScheduler_(std::move(mainAsyncScheduler)) {}

NextItemsController::~NextItemsController() = default;

void NextItemsController::setUpItem(statusbar::StatusItem& item, NextEventViewModel& viewModel, NextEventView& view) {
    NextItem& state = *items_.emplace_back(std::make_unique<NextItem>(item));
    state.clickHandler.listenTo(item);

    // 1. The view where the bar holds widgets; a tray shows the title and countdown as the
    // item's label and tool tip, and the short countdown on the calendar's colour as its icon.
    item.setCustomView(&view);
    const auto label =
        rx::combineLatest(viewModel.title(), viewModel.time(), [](const std::string& title, const std::string& time) {
            return time.empty() ? title : title + "  " + time;
        });
    rx::qt::bind(label, this, [&item](const std::string& text) { item.setText(QString::fromStdString(text)); });
    const auto squares =
        rx::combineLatest(viewModel.shortTime(), viewModel.barColor(), viewModel.isInProgress(), countdownSquares);
    rx::qt::bind(squares, this, [&item](const QList<QImage>& pictures) { item.setIconSquares(pictures); });

    // 2. The item is as long as its view, in a later turn than the width that caused it.
    rx::qt::bind(view.widthObservable() | rx::observeOn(mainAsyncScheduler_), this,
                 [&item](double width) { item.setLength(static_cast<int>(std::lround(width))); });

    // 3. Shown while enabled and there is an item; the position is copied aside before the
    // item hides and written back before it shows. A later turn, too.
    const auto visible = rx::combineLatest(settings_.showEventStatusItem(), viewModel.hasEvent(),
                                           [](bool enabled, bool hasEvent) { return enabled && hasEvent; }) |
                         rx::distinctUntilChanged() | rx::observeOn(mainAsyncScheduler_);
    rx::qt::bind(visible, this, [&item, &viewModel](bool shown) {
        if (shown) {
            viewModel.restorePosition();
            item.setVisible(true);
        } else if (item.isVisible()) {
            viewModel.savePosition();
            item.setVisible(false);
        }
    });

    // 4. A left click opens the item's details once no other details popover is shown; one
    // popover per click.
    state.clickHandler.leftClick
        .subscribe([this, &state, &viewModel](const rx::Unit&) {
            // The click whose press closed the item's details only closed them.
            if (state.closingPress.takeIsSameClick(state.item.screenRect()) || !state.clicks.tryAccept()) {
                return;
            }
            state.waitBag = rx::DisposeBag();
            (isShowingDetails_.asObservable() | rx::filter([](bool showing) { return !showing; }) | rx::take(1))
                .subscribe([this, &state, &viewModel](bool) {
                    std::shared_ptr<EventDetailsViewModel> details = viewModel.makeDetailsViewModel();
                    if (!details) {
                        state.clicks.cancel();
                        return;
                    }
                    showEventDetails(state, std::move(details));
                })
                .disposedBy(state.waitBag);
        })
        .disposedBy(disposeBag_);

    // 5. A right click pops up the latest menu of the shown item; nothing while there is none.
    // The menu is made for each shown item, so that a tray that draws menus itself has it.
    rx::qt::bind(viewModel.contextMenuViewModel(), this, [&state](const std::shared_ptr<NextItemContextMenu>& menu) {
        state.latestMenu = menu;
        std::unique_ptr<QMenu> previous = std::move(state.menu);
        if (const auto* itemMenu = dynamic_cast<const NextItemMenu*>(menu.get())) {
            state.menu = makeContextMenu(itemMenu->viewModel());
            state.menu->setObjectName(QStringLiteral("nextItemMenu"));
        }
        state.item.setMenu(state.menu.get());
        // The old menu may be the one whose entry is being chosen right now.
        if (previous) previous.release()->deleteLater();
    });
    state.clickHandler.rightClick
        .subscribe([&state](const rx::Unit&) {
            if (state.menu) {
                showContextMenu(state);
            }
        })
        .disposedBy(disposeBag_);
}

const NextItemsController::NextItem* NextItemsController::find(const statusbar::StatusItem& item) const {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&item](const auto& state) { return &state->item == &item; });
    return found != items_.end() ? found->get() : nullptr;
}

controls::Popover* NextItemsController::details(const statusbar::StatusItem& item) const {
    const NextItem* state = find(item);
    return state != nullptr ? state->details.data() : nullptr;
}

QMenu* NextItemsController::menu(const statusbar::StatusItem& item) const {
    const NextItem* state = find(item);
    return state != nullptr ? state->menu.get() : nullptr;
}

void NextItemsController::showEventDetails(NextItem& state, std::shared_ptr<EventDetailsViewModel> details) {
    QPointer<controls::Popover> popover = controls::Popover::create(
        std::make_unique<eventviews::EventDetailsView>(std::move(details)), controls::PopoverBehavior::transient);
    popover->setObjectName(QStringLiteral("nextItemDetails"));
    addStandardKeyActions(*popover);
    state.details = popover;
    popover->installEventFilter(this);
    // The click counts until this popover is gone.
    state.clicks.opened(popover.data());
    popover->showBelow(state.item.screenRect());
}

bool NextItemsController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide) {
        for (const auto& state : items_) {
            if (state->details == watched) {
                state->closingPress.remember(state->details->closingPress());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void NextItemsController::showContextMenu(NextItem& state) {
    const QRect button = state.item.screenRect();
    state.menu->popup(QPoint(button.left(), button.top() + button.height() + 5));
}

} // namespace vantor::shell
