#include "shell/app/ClosingPress.h"

#include <utility>

namespace vantor::shell {

namespace {

constexpr std::chrono::milliseconds sameClickTime{1500};
constexpr int itemReach = 24;

} // namespace

void ClosingPress::remember(const std::optional<QPoint>& press) {
    if (press) {
        press_ = Press{*press, std::chrono::steady_clock::now()};
    }
}

bool ClosingPress::takeIsSameClick(const QRect& item) {
    const std::optional<Press> press = std::exchange(press_, std::nullopt);
    return press && std::chrono::steady_clock::now() - press->when < sameClickTime &&
           item.adjusted(-itemReach, -itemReach, itemReach, itemReach).contains(press->point);
}

} // namespace vantor::shell
