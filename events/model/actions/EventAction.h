#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "events/model/actions/ContextMenuImage.h"

namespace vantor {

// An answer to an invitation.
enum class EventStatusAction : std::uint8_t { accept, maybe, decline };

// What the context menu of an event offers: an answer, opening it in the calendar
// application, or skipping it in the menu bar.
class EventAction {
public:
    enum class Kind : std::uint8_t { status, open, skip };

    static EventAction status(EventStatusAction answer) { return EventAction(Kind::status, answer); }
    static EventAction open() { return EventAction(Kind::open, EventStatusAction::accept); }
    static EventAction skip() { return EventAction(Kind::skip, EventStatusAction::accept); }

    Kind kind() const { return kind_; }
    // The answer; meaningful only for `status`.
    EventStatusAction answer() const { return answer_; }

    std::optional<ContextMenuImage> image() const;
    std::string title() const;

    friend bool operator==(const EventAction& a, const EventAction& b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::status || a.answer_ == b.answer_);
    }

private:
    EventAction(Kind kind, EventStatusAction answer) : kind_(kind), answer_(answer) {}

    Kind kind_;
    EventStatusAction answer_;
};

} // namespace vantor
