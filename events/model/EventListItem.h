#pragma once

#include <memory>
#include <string>
#include <variant>

#include "events/model/EventViewModel.h"
#include "platform/rx/Observable.h"

namespace vantor::eventlist {

// A header line.
struct Section {
    std::string title;
};

// The free time between two timed items; isOver turns true once the following item starts
// (or has faded) and then ends.
struct Interval {
    std::string duration;
    rx::Observable<bool> isOver;
};

// An item row.
struct Event {
    std::shared_ptr<const EventViewModel> viewModel;
};

} // namespace vantor::eventlist

namespace vantor {

// One row of the event list.
using EventListItem = std::variant<eventlist::Section, eventlist::Interval, eventlist::Event>;

} // namespace vantor
