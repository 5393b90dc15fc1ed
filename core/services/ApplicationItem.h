#pragma once

#include <string>

namespace vantor {

// The calendar item that an application link ("ical:", "x-apple-reminderkit:") shows, for
// the commands that open such links: the day it is on ("2026-03-05", in the user's zone),
// that day as the user's locale writes it in full, the view to show it in ("day") and its
// identifier as the calendar store knows it.
struct ApplicationItem {
    std::string day;
    std::string dayText;
    std::string view;
    std::string identifier;

    friend bool operator==(const ApplicationItem&, const ApplicationItem&) = default;
};

} // namespace vantor
