#include "shell/next/model/CountdownMemo.h"

#include <algorithm>
#include <chrono>

namespace vantor {

bool countdownMayDiffer(TimePoint target, TimePoint a, TimePoint b) {
    using namespace std::chrono_literals;
    constexpr auto guard = std::chrono::milliseconds(3s);
    constexpr auto nearTarget = std::chrono::milliseconds(2min);
    const auto first = target - a;
    const auto second = target - b;
    const auto low = std::min(first, second) - guard;
    const auto high = std::max(first, second) + guard;
    if (low < nearTarget && high > -nearTarget) return true;
    return std::chrono::floor<std::chrono::minutes>(low) != std::chrono::floor<std::chrono::minutes>(high);
}

} // namespace vantor
