// Feeds one input to every reader of a calendar folder's files: the .ics item reader, the
// expansion of its repeats over a narrow and a wide window, the edits the store writes back,
// and the metadata files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/eventstore/StoreError.h"
#include "platform/eventstore/internal/CalendarMetadata.h"
#include "platform/eventstore/internal/Expansion.h"
#include "platform/eventstore/internal/ItemEdits.h"
#include "platform/eventstore/internal/ItemParser.h"
#include "platform/eventstore/internal/Zones.h"

namespace {

using vantor::TimePoint;
using namespace vantor::store;

TimePoint day(int year, unsigned month, unsigned dayOfMonth) {
    return TimePoint(
        std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(dayOfMonth)));
}

// The edits, each on a copy of the text; a refusal (StoreError) is a fine answer.
void edit(const std::string& text, const EditContext& context, const ParsedItem& item) {
    const auto attempt = [](const auto& write) {
        try {
            (void)write();
        } catch (const StoreError&) {
        } catch (const MalformedItem&) {
        }
    };
    for (const EventSeries& series : item.series) {
        for (const RawOccurrence& occurrence :
             expandSeries(series, day(1990, 1, 1), day(2060, 1, 1), context.userZone)) {
            attempt([&] {
                return withParticipantStatus(text, context, occurrence.occurrenceStart, ParticipantStatus::accepted);
            });
            break; // one occurrence per series: every write parses the whole text again
        }
    }
    if (item.hasReminders()) {
        attempt([&] { return withCompletion(text, context); });
        attempt([&] { return withDue(text, context, day(2024, 4, 20)); });
    }
}

void readItem(const std::string& text) {
    static const icaltimezone* userZone = zones::fromDatabase("Europe/Berlin");
    const ParseContext context{"calendar/item.ics", {"me@example.com"}, userZone, [](const std::string&) {}};
    try {
        const ParsedItem item = parseItem(text, context);
        for (const EventSeries& series : item.series) {
            (void)expandSeries(series, day(2024, 3, 25), day(2024, 5, 6), userZone);
            (void)expandSeries(series, day(1999, 12, 1), day(2000, 1, 12), userZone);
            // A wide window: every limit on repeats is met here.
            (void)expandSeries(series, day(1900, 1, 1), day(2200, 1, 1), userZone);
        }
        edit(text, EditContext{std::string(context.identifier.str()), context.userAddresses, userZone, day(2024, 4, 2)},
             item);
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
