// Keeping windows where the program put them on a window manager that puts them elsewhere.
#include <cstdint>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "shell/app/PlacementKeeper.h"

namespace vantor::shell {
namespace {

using Frame = desktop::WindowFrame;

// Records each placing; moves frames below `barBottom`, as a desktop with a bar at the top does.
class FakePlacing final : public desktop::WindowPlacing {
public:
    int barBottom = 0;
    bool refuses = false;
    std::vector<std::pair<std::uint32_t, Frame>> placed;

    std::optional<Frame> place(std::uint32_t window, Frame frame) override {
        if (refuses) {
            placed.emplace_back(window, frame);
            return std::nullopt;
        }
        frame.y = std::max(frame.y, barBottom);
        placed.emplace_back(window, frame);
        return frame;
    }
};

constexpr std::uint32_t popover = 0x400006;
const Frame asked{1100, 30, 190, 290};
const Frame centred{587, 239, 190, 290};

TEST(PlacementKeeper, PutsAWindowThatTheWindowManagerCentredBackWhereTheProgramPlacedIt) {
    FakePlacing placing;
    PlacementKeeper keeper(placing);
    keeper.programPlaced(popover, asked);
    keeper.windowSystemPlaced(popover, centred);
    ASSERT_EQ(placing.placed.size(), 1U);
    EXPECT_EQ(placing.placed[0].first, popover);
    EXPECT_EQ(placing.placed[0].second, asked);
    keeper.windowSystemPlaced(popover, asked); // the window manager's report of that move
    EXPECT_EQ(placing.placed.size(), 1U);
}

TEST(PlacementKeeper, AWindowWhereTheProgramPlacedItIsLeftAlone) {
    FakePlacing placing;
    PlacementKeeper keeper(placing);
    keeper.programPlaced(popover, asked);
    keeper.windowSystemPlaced(popover, asked);
    keeper.windowSystemPlaced(0x500001, centred); // not one the program placed
    EXPECT_TRUE(placing.placed.empty());
}

TEST(PlacementKeeper, EveryResizeThatCentresTheWindowAgainIsMendedAtTheNewSize) {
    FakePlacing placing;
    PlacementKeeper keeper(placing);
    for (int height = 290; height <= 330; height += 20) {
        const Frame grown{asked.x, asked.y, asked.width, height};
        keeper.programPlaced(popover, grown);
        keeper.windowSystemPlaced(popover, Frame{587, 239 - (height - 290) / 2, asked.width, height});
        keeper.windowSystemPlaced(popover, grown);
    }
    ASSERT_EQ(placing.placed.size(), 3U);
    EXPECT_EQ(placing.placed.back().second, (Frame{asked.x, asked.y, asked.width, 330}));
}

TEST(PlacementKeeper, APlaceMovedOffTheDesktopsBarCountsAsReached) {
    FakePlacing placing;
    placing.barBottom = 40;
    PlacementKeeper keeper(placing);
    keeper.programPlaced(popover, asked);
    keeper.windowSystemPlaced(popover, centred);
    keeper.windowSystemPlaced(popover, Frame{asked.x, 40, asked.width, asked.height});
    ASSERT_EQ(placing.placed.size(), 1U);
    EXPECT_EQ(placing.placed[0].second.y, 40);
}

TEST(PlacementKeeper, AWindowManagerThatRefusesIsAskedAFewTimesPerRequestOnly) {
    FakePlacing placing;
    placing.refuses = true;
    PlacementKeeper keeper(placing);
    keeper.programPlaced(popover, asked);
    for (int report = 0; report < 10; ++report) {
        keeper.windowSystemPlaced(popover, Frame{centred.x + report, centred.y, centred.width, centred.height});
    }
    EXPECT_EQ(placing.placed.size(), static_cast<std::size_t>(PlacementKeeper::correctionsPerRequest));
    keeper.programPlaced(popover, asked);
    keeper.windowSystemPlaced(popover, centred);
    EXPECT_EQ(placing.placed.size(), static_cast<std::size_t>(PlacementKeeper::correctionsPerRequest) + 1);
}

TEST(PlacementKeeper, AWindowThatWentIsNotPlacedAgain) {
    FakePlacing placing;
    PlacementKeeper keeper(placing);
    keeper.programPlaced(popover, asked);
    keeper.forget(popover);
    keeper.windowSystemPlaced(popover, centred);
    EXPECT_TRUE(placing.placed.empty());
}

} // namespace
} // namespace vantor::shell
