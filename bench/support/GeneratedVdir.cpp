#include "bench/support/GeneratedVdir.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace vantor::bench {
namespace {

std::string stamp(int dayOfYear, int minutes) {
    // 2024 is a leap year: day 0 is 1 January.
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    int day = dayOfYear;
    while (day >= monthDays[month]) {
        day -= monthDays[month];
        ++month;
    }
    char text[64];
    std::snprintf(text, sizeof text, "2024%02d%02dT%02d%02d00", month + 1, day + 1, minutes / 60, minutes % 60);
    return text;
}

std::string item(int calendar, int index, std::mt19937& random) {
    const int dayOfYear = static_cast<int>(random() % 366);
    const int minutes = static_cast<int>(random() % (20 * 4)) * 15;
    const int length = 30 + static_cast<int>(random() % 4) * 30;
    const std::string uid = "bench-" + std::to_string(calendar) + "-" + std::to_string(index);
    const bool repeats = index % 10 == 0;
    const bool inBerlin = index % 2 == 0;
    const std::string zone = inBerlin ? ";TZID=Europe/Berlin" : "";
    const std::string suffix = inBerlin ? "" : "Z";
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Vantor//Bench//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
                       "\r\nDTSTAMP:20240101T000000Z\r\n";
    if (index % 25 == 3) {
        text += "DTSTART;VALUE=DATE:" + stamp(dayOfYear, 0).substr(0, 8) +
                "\r\nDTEND;VALUE=DATE:" + stamp(std::min(dayOfYear + 1, 365), 0).substr(0, 8) + "\r\n";
    } else {
        text += "DTSTART" + zone + ":" + stamp(dayOfYear, minutes) + suffix + "\r\n";
        text += "DTEND" + zone + ":" + stamp(dayOfYear, minutes + length) + suffix + "\r\n";
    }
    if (repeats) {
        static const char* rules[] = {"FREQ=WEEKLY", "FREQ=DAILY;COUNT=30", "FREQ=MONTHLY;BYMONTHDAY=10",
                                      "FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=20250101T000000Z"};
        text += std::string("RRULE:") + rules[(index / 10) % 4] + "\r\n";
    }
    text += "SUMMARY:Event " + std::to_string(index) + " of calendar " + std::to_string(calendar) + "\r\n";
    text += "LOCATION:Room " + std::to_string(index % 17) + "\r\n";
    if (index % 5 == 0) {
        text += "ORGANIZER;CN=Boss:mailto:boss@example.com\r\nATTENDEE;CN=Boss;PARTSTAT=ACCEPTED:mailto:boss@"
                "example.com\r\nATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:me@example.com\r\n";
    }
    text += "END:VEVENT\r\nEND:VCALENDAR\r\n";
    return text;
}

int calendarsAsked() {
    const char* asked = std::getenv("VANTOR_BENCH_CALENDARS");
    if (asked == nullptr) {
        return GeneratedVdir::calendarCount;
    }
    const int calendars = std::atoi(asked);
    if (calendars < 1) {
        throw std::invalid_argument("VANTOR_BENCH_CALENDARS must be a number of calendars from 1 up");
    }
    return calendars;
}

} // namespace

GeneratedVdir::GeneratedVdir(int calendars) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantor-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder_ = pattern;
    std::mt19937 random(42);
    const auto writtenAt = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (int calendar = 0; calendar < calendars; ++calendar) {
        const auto path = root() / ("account" + std::to_string(calendar % 4)) / ("calendar" + std::to_string(calendar));
        std::filesystem::create_directories(path);
        std::ofstream(path / "displayname") << "Calendar " << calendar << "\n";
        std::ofstream(path / "addresses") << "me@example.com\n";
        for (int index = 0; index < itemsPerCalendar; ++index) {
            const auto file = path / ("item-" + std::to_string(index) + ".ics");
            std::ofstream(file, std::ios::binary) << item(calendar, index, random);
            // Written an hour ago, as a user's calendars are: the store re-reads a file whose
            // stamp is too recent to show it unchanged, which a warm query must not measure.
            std::filesystem::last_write_time(file, writtenAt);
        }
        calendars_.push_back(path);
    }
}

GeneratedVdir::~GeneratedVdir() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

TimePoint gridStart() {
    return TimePoint(std::chrono::sys_days(std::chrono::year(2024) / 5 / 26)) + std::chrono::hours(22);
}

TimePoint gridEnd() { return gridStart() + std::chrono::hours(24 * 42); }

const GeneratedVdir& sharedVdir() {
    static const GeneratedVdir instance(calendarsAsked());
    return instance;
}

} // namespace vantor::bench
