#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/dates/DateComponents.h"
#include "core/values/Color.h"
#include "events/model/actions/ContextMenuImage.h"

namespace vantor {

// What the context menu of a reminder offers: completing it (the colour is its calendar's,
// for the entry's image), making it due again the given delay from now, or opening it in
// the reminders application.
class ReminderAction {
public:
    enum class Kind : std::uint8_t { complete, remind, open };

    static ReminderAction complete(Color color) { return ReminderAction(Kind::complete, color, {}); }
    static ReminderAction remind(DateComponents delay) { return ReminderAction(Kind::remind, {}, delay); }
    static ReminderAction open() { return ReminderAction(Kind::open, {}, {}); }

    Kind kind() const { return kind_; }
    // Meaningful only for `complete`.
    const Color& color() const { return color_; }
    // Meaningful only for `remind`.
    const DateComponents& delay() const { return delay_; }

    std::optional<ContextMenuImage> image() const;
    // For `remind`, made anew at each call: "Remind in 5 minutes", "Remind tomorrow".
    std::string title() const;

    friend bool operator==(const ReminderAction& a, const ReminderAction& b) {
        if (a.kind_ != b.kind_) {
            return false;
        }
        switch (a.kind_) {
        case Kind::complete:
            return a.color_ == b.color_;
        case Kind::remind:
            return a.delay_ == b.delay_;
        case Kind::open:
            return true;
        }
        return false;
    }

private:
    ReminderAction(Kind kind, Color color, DateComponents delay) : kind_(kind), color_(color), delay_(delay) {}

    Kind kind_;
    Color color_;
    DateComponents delay_;
};

} // namespace vantor
