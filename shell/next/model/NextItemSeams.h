#pragma once

#include <functional>
#include <memory>

#include "core/model/EventModel.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace vantor {

class EventDetailsViewModel;

// What a next item needs of the context menu of its chosen item: the menu's finished skip
// actions (its other actions left out). The stream fails when an action of the menu failed.
// The concrete menu model implements this beside its own interface, so the shell can pop up
// the menu from the same object.
class NextItemContextMenu {
public:
    virtual ~NextItemContextMenu() = default;
    virtual rx::Observable<rx::Unit> skipActions() const = 0;
};

// Makes the menu of an item shown in the menu bar; null when the item gets none.
using NextItemMenuFactory = std::function<std::shared_ptr<NextItemContextMenu>(const EventModel& item)>;

// Makes the details model of an item; the shell binds the date provider, calendar service,
// workspace, popover settings and its isShowingDetails observer into it.
using NextItemDetailsFactory =
    std::function<std::shared_ptr<EventDetailsViewModel>(const EventModel& item, rx::Observable<bool> isInProgress)>;

} // namespace vantor
