#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/values/Text.h"
#include "platform/eventstore/StoreAttendee.h"

namespace vantor::store {

// Makes equal texts read from many files one shared text: a place, an attendee's address or
// name recur across thousands of items, and each copy would cost an allocation of its own.
// Texts are equal here when their bytes are. Thread-safe; what it handed out stays valid
// after it is gone.
class TextPool {
public:
    // The pool's text with the bytes of `text`, which becomes it.
    void share(Text& text);
    void share(std::optional<Text>& text) {
        if (text) {
            share(*text);
        }
    }
    void share(StoreAttendee& attendee) {
        share(attendee.url);
        share(attendee.name);
    }
    void share(std::optional<StoreAttendee>& attendee) {
        if (attendee) {
            share(*attendee);
        }
    }
    void share(std::optional<std::vector<StoreAttendee>>& attendees) {
        if (attendees) {
            for (StoreAttendee& attendee : *attendees) {
                share(attendee);
            }
        }
    }

private:
    struct BytesHash {
        std::size_t operator()(const Text& text) const { return std::hash<std::string_view>{}(text.str()); }
    };
    struct SameBytes {
        bool operator()(const Text& a, const Text& b) const { return a.str() == b.str(); }
    };

    std::mutex mutex_;
    std::unordered_set<Text, BytesHash, SameBytes> texts_;
};

} // namespace vantor::store
