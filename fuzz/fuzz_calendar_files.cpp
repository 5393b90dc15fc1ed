// Feeds one input to every reader of a calendar folder's files: the .ics item reader (with
// the expansion of its repeats over two windows) and the metadata files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/eventstore/internal/CalendarMetadata.h"
#include "platform/eventstore/internal/Expansion.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/eventstore/internal/Zones.h"

namespace {

using vantor::TimePoint;
using namespace vantor::store;

TimePoint day(int year, unsigned month, unsigned dayOfMonth) {
    return TimePoint(std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) /
                                           std::chrono::day(dayOfMonth)));
}

void readItem(const std::string& text) {
    static const icaltimezone* userZone = zones::fromDatabase("Europe/Berlin");
    const ParseContext context{"calendar/item.ics", {"me@example.com"}, userZone, [](const std::string&) {}};
    try {
        const ParsedItem item = parseItem(text, context);
        for (const EventSeries& series : item.series) {
            (void)expandSeries(series, day(2024, 3, 25), day(2024, 5, 6), userZone);
            (void)expandSeries(series, day(1999, 12, 1), day(2000, 1, 12), userZone);
        }
    } catch (const MalformedItem&) {
        // A malformed item is skipped: that is the expected answer to most inputs.
    }
}

void readMetadata(const std::string& text) {
    const MetadataTexts texts{text, text, text, text};
    (void)calendarFromMetadata("account/calendar", "account", "calendar", texts, [](const std::string&) {});
    (void)parseColor(text);
    (void)normalizedAddress(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readItem(text);
    readMetadata(text);
    return 0;
}
