#include "core/dates/TimeZones.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "core/dates/IcuSupport.h"

namespace vantor {
namespace {

using namespace icu_support;

// One "z" formatter per zone, made on first use; formatting happens under the lock.
class AbbreviationFormats {
public:
    std::optional<std::string> format(const TimeZone& zone, TimePoint date) {
        const std::lock_guard lock(mutex_);
        auto found = formats_.find(zone.identifier);
        if (found == formats_.end()) {
            std::unique_ptr<icu::TimeZone> icuZone;
            try {
                icuZone = makeTimeZone(zone);
            } catch (const std::invalid_argument&) {
                return std::nullopt;
            }
            UErrorCode status = U_ZERO_ERROR;
            auto format =
                std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"z"), icu::Locale("en_US"), status);
            check(status, "making a time-zone name format");
            format->adoptTimeZone(icuZone.release());
            found = formats_.emplace(zone.identifier, std::move(format)).first;
        }
        icu::UnicodeString text;
        found->second->format(toUDate(date), text);
        if (text.isEmpty()) {
            return std::nullopt;
        }
        return toUtf8(text);
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>> formats_;
};

} // namespace

bool isKnownTimeZone(const TimeZone& zone) {
    try {
        makeTimeZone(zone);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

std::optional<std::string> abbreviation(const TimeZone& zone, TimePoint date) {
    static AbbreviationFormats formats;
    return formats.format(zone, date);
}

bool isSameTimeZone(const TimeZone& a, const TimeZone& b) {
    if (a == b) {
        return true;
    }
    const auto canonical = [](const TimeZone& zone) -> std::optional<icu::UnicodeString> {
        icu::UnicodeString id;
        UBool isSystemId = false;
        UErrorCode status = U_ZERO_ERROR;
        icu::TimeZone::getCanonicalID(fromUtf8(zone.identifier), id, isSystemId, status);
        if (U_FAILURE(status) || !isSystemId) {
            return std::nullopt;
        }
        return id;
    };
    const auto first = canonical(a);
    return first && first == canonical(b);
}

} // namespace vantor
