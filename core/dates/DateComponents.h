#pragma once

#include <optional>

namespace vantor {

// A set of calendar fields, each present or not; months count from 1. Used to form dates,
// to add amounts to dates, to match dates and to describe the span between two dates.
struct DateComponents {
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> weekOfMonth;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;

    friend bool operator==(const DateComponents&, const DateComponents&) = default;
};

} // namespace vantor
