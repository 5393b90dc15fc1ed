#pragma once

#include <QPoint>
#include <QRect>

#include <chrono>
#include <optional>

namespace vantor::shell {

// The press outside our windows that closed an item's popover. A panel reports the click on
// its item only after the press, by which time the popover is gone: a click that comes this
// soon after a press near the item is that press's click, which only closed the popover.
class ClosingPress {
public:
    // The popover closed; `press` is the press that closed it, if one did.
    void remember(const std::optional<QPoint>& press);
    // Whether a click on the item (its frame on the screen) now is the remembered press's
    // click; the press is forgotten either way.
    bool takeIsSameClick(const QRect& item);
    void forget() { press_.reset(); }

private:
    struct Press {
        QPoint point;
        std::chrono::steady_clock::time_point when;
    };
    std::optional<Press> press_;
};

} // namespace vantor::shell
