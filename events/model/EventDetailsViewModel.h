#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/links/EventLink.h"
#include "core/model/EventModel.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "core/settings/SettingsProtocols.h"
#include "events/model/actions/MakeContextMenuViewModel.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

namespace vantor {

// The content of one details popover, worked out once when it is made.
class EventDetailsViewModel {
public:
    EventDetailsViewModel(EventModel event, std::shared_ptr<const DateProviding> dateProvider,
                          std::shared_ptr<const CalendarServiceProviding> calendarService,
                          std::shared_ptr<WorkspaceServiceProviding> workspace,
                          std::shared_ptr<const PopoverSettings> popoverSettings, rx::Observer<bool> isShowingObserver,
                          rx::Observable<bool> isInProgress);

    const EventType type;
    const EventStatus status; // the user's answer of an event; unknown otherwise
    const std::string title;
    const std::string duration;
    const std::string url; // empty for a birthday or an item without URL
    const std::string location;
    const std::string notes;                     // as the calendar file has it: untrusted, possibly HTML
    const std::vector<Participant> participants; // organizers, me, by answer, by name
    const std::optional<EventLink> link;
    const rx::Observable<bool> isInProgress;

    // The popover's material; sends nothing when the details were made without settings.
    rx::Observable<PopoverMaterial> popoverMaterial() const;
    // Tells the owner whether the details are on screen.
    void setShowing(bool showing) const;
    // The details' options menu; none when it would have no entry.
    std::optional<AnyContextMenuViewModel> contextMenuViewModel() const;
    // Opens the item's link (the link button's action); nothing when it has none.
    void openLink() const;
    // Opens a link the user clicked in the notes, when it is one calendar data may open.
    void openNotesLink(const std::string& clicked) const;

private:
    const rx::Observer<bool> isShowingObserver_;
    const std::shared_ptr<const PopoverSettings> popoverSettings_;
    const std::shared_ptr<WorkspaceServiceProviding> workspace_;
    const EventModel event_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const std::shared_ptr<const CalendarServiceProviding> calendarService_;
};

// The participants in display order: organizers first, then the user, then by answer
// (accepted, maybe, declined, pending, unknown), then by name in code-point order of the
// normalised names; otherwise in the item's order.
std::vector<Participant> participantsInDisplayOrder(std::vector<Participant> participants);

// The date and time text of the details: an all-day item from its first to its last day, a
// reminder at one time, an item that ends at midnight on its one date.
std::string detailsDurationText(const EventModel& event, const std::shared_ptr<const DateProviding>& dateProvider);

} // namespace vantor
