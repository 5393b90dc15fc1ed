#include "grid/model/EventList.h"

#include <algorithm>
#include <utility>

namespace vantor {

EventList::EventList(std::vector<EventModel> items) :
      EventList(items.empty() ? nullptr : std::make_shared<const std::vector<EventModel>>(std::move(items))) {}

EventList::EventList(std::shared_ptr<const std::vector<EventModel>> owned) {
    if (!owned || owned->empty()) {
        return;
    }
    std::vector<const EventModel*> addresses;
    addresses.reserve(owned->size());
    for (const EventModel& item : *owned) {
        addresses.push_back(&item);
    }
    shared_ = std::make_shared<const Shared>(Shared{std::move(owned), std::move(addresses)});
}

EventList EventList::selection(const EventList& from, std::vector<const EventModel*> items) {
    EventList list;
    if (items.empty()) {
        return list;
    }
    if (from.shared_ && items == from.shared_->items) {
        return from;
    }
    list.shared_ =
        std::make_shared<const Shared>(Shared{from.shared_ ? from.shared_->owned : nullptr, std::move(items)});
    return list;
}

bool operator==(const EventList& a, const EventList& b) {
    if (a.shared_ == b.shared_) {
        return true;
    }
    const auto& left = a.addresses();
    const auto& right = b.addresses();
    return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                      [](const EventModel* x, const EventModel* y) { return x == y || *x == *y; });
}

} // namespace vantor
