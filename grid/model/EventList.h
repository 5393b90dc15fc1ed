#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/model/EventModel.h"

namespace vantor {

// An immutable list of calendar items whose copies share one vector, so that the 42 cells of
// the grid can be marked again (hover, selection) without copying their items. Equal when
// the items are equal; copies of one list compare without looking at the items.
class EventList {
public:
    EventList() = default;
    explicit EventList(std::vector<EventModel> items)
        : items_(items.empty() ? nullptr : std::make_shared<const std::vector<EventModel>>(std::move(items))) {}

    const std::vector<EventModel>& items() const noexcept { return items_ ? *items_ : none(); }
    std::size_t size() const noexcept { return items().size(); }
    bool empty() const noexcept { return items().empty(); }
    auto begin() const noexcept { return items().begin(); }
    auto end() const noexcept { return items().end(); }
    const EventModel& operator[](std::size_t index) const { return items()[index]; }

    friend bool operator==(const EventList& a, const EventList& b) {
        return a.items_ == b.items_ || a.items() == b.items();
    }

private:
    static const std::vector<EventModel>& none() noexcept {
        static const std::vector<EventModel> empty;
        return empty;
    }

    std::shared_ptr<const std::vector<EventModel>> items_; // none for the empty list
};

} // namespace vantor
