#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "core/model/EventModel.h"

namespace vantor {

// An immutable list of calendar items. Copies share one list, and a selection of a list's
// items (the items of one day, those a filter keeps) shares the items themselves, so that the
// 42 cells of the grid are cut from the store's answer and marked again (hover, selection)
// without copying an item. Equal when the items are equal; shared items compare without
// looking at them.
class EventList {
    // The items, and the lists whose items they point into (kept alive with them).
    struct Shared {
        std::shared_ptr<const std::vector<EventModel>> owned;
        std::vector<const EventModel*> items;
    };

public:
    class const_iterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::random_access_iterator_tag;
        using value_type = EventModel;
        using difference_type = std::ptrdiff_t;
        using pointer = const EventModel*;
        using reference = const EventModel&;

        const_iterator() = default;
        explicit const_iterator(std::vector<const EventModel*>::const_iterator at) : at_(at) {}

        reference operator*() const { return **at_; }
        pointer operator->() const { return *at_; }
        reference operator[](difference_type n) const { return *at_[n]; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++at_;
            return before;
        }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) {
            auto before = *this;
            --at_;
            return before;
        }
        const_iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

    private:
        std::vector<const EventModel*>::const_iterator at_;
    };
    using iterator = const_iterator;
    using value_type = EventModel;
    using size_type = std::size_t;

    EventList() = default;
    explicit EventList(std::vector<EventModel> items);
    // The items of a list that others may read too, without copying them; none for null.
    explicit EventList(std::shared_ptr<const std::vector<EventModel>> items);

    // The items of `from` at the given addresses, in the given order, sharing them: every
    // address must be that of an item of `from`.
    static EventList selection(const EventList& from, std::vector<const EventModel*> items);

    std::size_t size() const noexcept { return shared_ ? shared_->items.size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    const_iterator begin() const noexcept { return const_iterator(addresses().begin()); }
    const_iterator end() const noexcept { return const_iterator(addresses().end()); }
    const EventModel& operator[](std::size_t index) const { return *addresses()[index]; }
    // Where each item lives, in order; a selection of this list names its items by these.
    const std::vector<const EventModel*>& addresses() const noexcept { return shared_ ? shared_->items : none(); }

    friend bool operator==(const EventList& a, const EventList& b);

private:
    static const std::vector<const EventModel*>& none() noexcept {
        static const std::vector<const EventModel*> empty;
        return empty;
    }

    std::shared_ptr<const Shared> shared_; // none for the empty list
};

} // namespace vantor
