#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/values/TimePoint.h"

namespace vantor::bench {

// A vdir of generated calendars in a temporary folder, removed with it: 20 calendars (or as
// many as asked) of 1,000 items each over the year 2024, one in ten repeating.
class GeneratedVdir {
public:
    explicit GeneratedVdir(int calendars = calendarCount);
    ~GeneratedVdir();
    GeneratedVdir(const GeneratedVdir&) = delete;
    GeneratedVdir& operator=(const GeneratedVdir&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path root() const { return folder_ / "calendars"; }
    const std::vector<std::filesystem::path>& calendarFolders() const { return calendars_; }

    static constexpr int calendarCount = 20;
    static constexpr int itemsPerCalendar = 1000;

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> calendars_;
};

// The one generated vdir of a benchmark program, made on first use: 20 calendars, or as many
// as the environment's VANTOR_BENCH_CALENDARS says (100 for 100,000 items).
const GeneratedVdir& sharedVdir();

// The month grid's 42 days: 27 May to 8 July 2024 in Berlin.
TimePoint gridStart();
TimePoint gridEnd();

} // namespace vantor::bench
