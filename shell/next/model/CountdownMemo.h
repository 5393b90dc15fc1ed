#pragma once

#include <optional>
#include <string>

#include "core/values/TimePoint.h"
#include "shell/next/model/NextEvent.h"
#include "shell/next/model/NextItemChoice.h"

namespace vantor {

// Whether a countdown to `target` may read differently at `a` than at `b`. Its texts show
// seconds only while the span to the target is below a minute either side of it; beyond that
// they show whole minutes, rounded up or cut, and so change only where the span crosses a
// whole minute (or the second after it). Instants whose spans all lie at least two minutes
// from the target, on the same side, with no whole minute of the span within three seconds
// of them, read the same.
bool countdownMayDiffer(TimePoint target, TimePoint a, TimePoint b);

// Keeps the last countdown text of an item and formats again only when the text may differ:
// another item, another target, or an instant `countdownMayDiffer` from the one last formatted.
class CountdownMemo {
public:
    template <class Format>
    std::string text(const NextEvent& next, TimePoint now, Format&& format) {
        const Key key{countdownTarget(next), next.isInProgress, next.event.type.isReminder()};
        if (!last_ || !(last_->key == key) || countdownMayDiffer(key.target, last_->formattedAt, now)) {
            last_ = Last{key, now, std::forward<Format>(format)(next, now)};
        }
        return last_->text;
    }

private:
    struct Key {
        TimePoint target;
        bool isInProgress;
        bool isReminder;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Last {
        Key key;
        TimePoint formattedAt;
        std::string text;
    };
    std::optional<Last> last_;
};

} // namespace vantor
