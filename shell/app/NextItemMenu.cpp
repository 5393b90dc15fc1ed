#include "shell/app/NextItemMenu.h"

#include <utility>

#include "events/model/EventDetailsViewModel.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Transform.h"

namespace vantor::shell {

NextItemMenu::NextItemMenu(AnyContextMenuViewModel viewModel) : viewModel_(std::move(viewModel)) {}

std::shared_ptr<NextItemMenu> NextItemMenu::make(const EventModel& item,
                                                 std::shared_ptr<const DateProviding> dateProvider,
                                                 std::shared_ptr<const CalendarServiceProviding> calendarService,
                                                 std::shared_ptr<WorkspaceServiceProviding> workspace) {
    std::optional<AnyContextMenuViewModel> viewModel = makeContextMenuViewModel(
        item, std::move(dateProvider), std::move(calendarService), std::move(workspace), ContextMenuSource::menubar);
    if (!viewModel) {
        return nullptr;
    }
    return std::make_shared<NextItemMenu>(std::move(*viewModel));
}

rx::Observable<rx::Unit> NextItemMenu::skipActions() const {
    const auto* events = std::get_if<std::shared_ptr<ContextMenuViewModel<EventAction>>>(&viewModel_);
    if (events == nullptr) {
        return rx::never<rx::Unit>(); // a reminder's menu has no skip
    }
    return (*events)->actionCallback() | rx::filter([](const ContextMenuResult<EventAction>& result) {
               return result.succeeded() && result.action.kind() == EventAction::Kind::skip;
           }) |
           rx::map([](const ContextMenuResult<EventAction>&) { return rx::unit; });
}

NextItemMenuFactory nextItemMenus(std::shared_ptr<const DateProviding> dateProvider,
                                  std::shared_ptr<const CalendarServiceProviding> calendarService,
                                  std::shared_ptr<WorkspaceServiceProviding> workspace) {
    return [dateProvider = std::move(dateProvider), calendarService = std::move(calendarService),
            workspace = std::move(workspace)](const EventModel& item) {
        return NextItemMenu::make(item, dateProvider, calendarService, workspace);
    };
}

NextItemDetailsFactory nextItemDetails(std::shared_ptr<const DateProviding> dateProvider,
                                       std::shared_ptr<const CalendarServiceProviding> calendarService,
                                       std::shared_ptr<WorkspaceServiceProviding> workspace,
                                       std::shared_ptr<const PopoverSettings> settings,
                                       rx::Observer<bool> isShowingDetails) {
    return [dateProvider = std::move(dateProvider), calendarService = std::move(calendarService),
            workspace = std::move(workspace), settings = std::move(settings),
            isShowingDetails = std::move(isShowingDetails)](const EventModel& item, rx::Observable<bool> isInProgress) {
        return std::make_shared<EventDetailsViewModel>(item, dateProvider, calendarService, workspace, settings,
                                                       isShowingDetails, std::move(isInProgress));
    };
}

} // namespace vantor::shell
