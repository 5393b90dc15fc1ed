#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace vantor::controls {

// The heights of a view's content for the last few widths it was measured at. A scroll area
// and a popover ask a list's rows at several widths in turn (with and without the scroll bar,
// the row's text column, the window's width) and again at every layout pass: a text laid out
// once per width is then measured again only after it changes.
class HeightsForWidths {
public:
    std::optional<int> at(int width) const {
        for (std::size_t i = 0; i < count_; ++i) {
            if (entries_[i].width == width) {
                return entries_[i].height;
            }
        }
        return std::nullopt;
    }

    // Replaces the oldest height once every place is taken.
    void remember(int width, int height) {
        entries_[next_] = Entry{width, height};
        next_ = (next_ + 1) % entries_.size();
        count_ = count_ < entries_.size() ? count_ + 1 : count_;
    }

    void clear() {
        count_ = 0;
        next_ = 0;
    }

private:
    struct Entry {
        int width = 0;
        int height = 0;
    };
    std::array<Entry, 4> entries_{};
    std::size_t count_ = 0;
    std::size_t next_ = 0;
};

} // namespace vantor::controls
