#include "events/model/actions/ReminderAction.h"

#include "core/dates/RelativeDateTimeFormatter.h"
#include "core/dates/SystemCalendar.h"
#include "core/text/LocalizedTexts.h"

namespace vantor {
namespace {

// One formatter for every reminder menu, in the user's locale as it is at its first use.
const RelativeDateTimeFormatter& relativeFormatter() {
    static const RelativeDateTimeFormatter formatter(CurrentCalendar::system()->calendar());
    return formatter;
}

} // namespace

std::optional<ContextMenuImage> ReminderAction::image() const {
    switch (kind_) {
    case Kind::complete:
        return ContextMenuImage{ContextMenuSymbol::circleInsetFilled, color_};
    case Kind::remind:
        return std::nullopt;
    case Kind::open:
        return ContextMenuImage{ContextMenuSymbol::reminderSquareAndArrowUp, std::nullopt};
    }
    return std::nullopt;
}

std::string ReminderAction::title() const {
    switch (kind_) {
    case Kind::complete:
        return texts::reminderOptionsComplete();
    case Kind::remind:
        return texts::reminderOptionsRemind(relativeFormatter().string(delay_));
    case Kind::open:
        return texts::eventActionOpen();
    }
    return {};
}

} // namespace vantor
