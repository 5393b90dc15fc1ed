#include "grid/model/MonthTitle.h"

#include <utility>

#include "core/dates/DateFormatter.h"
#include "core/dates/MakeFormatter.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor::grid {
namespace {

std::shared_ptr<const DateFormatter> makeTitleFormatter(const Calendar& calendar) {
    auto formatter = std::make_shared<DateFormatter>(makeFormatter<DateFormatter>(calendar));
    formatter->setDateFormat("MMM yyyy");
    formatter->setFormattingContext(FormattingContext::beginningOfSentence);
    return formatter;
}

} // namespace

rx::Observable<std::string> monthTitle(const rx::Observable<rx::Unit>& localeTrigger,
                                       const rx::Observable<TimePoint>& selectedDate,
                                       std::shared_ptr<const DateProviding> dateProvider) {
    const auto titleFormatter = localeTrigger | rx::map([dateProvider = std::move(dateProvider)](rx::Unit) {
                                    return makeTitleFormatter(dateProvider->calendar());
                                }) |
                                rx::shareReplay();
    return rx::combineLatest(titleFormatter, selectedDate,
                             [](const std::shared_ptr<const DateFormatter>& formatter, TimePoint date) {
                                 return formatter->string(date);
                             }) |
           rx::distinctUntilChanged() | rx::shareReplay();
}

} // namespace vantor::grid
