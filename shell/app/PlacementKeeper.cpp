#include "shell/app/PlacementKeeper.h"

namespace vantor::shell {

namespace {

bool samePlace(const PlacementKeeper::Frame& a, const PlacementKeeper::Frame& b) { return a.x == b.x && a.y == b.y; }

} // namespace

void PlacementKeeper::programPlaced(WindowId window, Frame frame) {
    if (window == 0) {
        return; // not made yet: its first showing reports it again
    }
    requests_[window] = Request{frame, frame, 0};
}

void PlacementKeeper::windowSystemPlaced(WindowId window, Frame frame) {
    const auto found = requests_.find(window);
    if (found == requests_.end()) {
        return;
    }
    Request& request = found->second;
    if (samePlace(request.placed, frame) || request.corrections >= correctionsPerRequest) {
        return;
    }
    ++request.corrections;
    Frame asked = request.asked;
    asked.width = frame.width;
    asked.height = frame.height;
    if (const std::optional<Frame> placed = placing_.place(window, asked)) {
        request.placed = *placed;
    }
}

void PlacementKeeper::forget(WindowId window) { requests_.erase(window); }

} // namespace vantor::shell
