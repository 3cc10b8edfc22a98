// The interface's icons and titles, in canvas units: coin, the four booster icons, lock,
// the 13 rank icons, the asteroid-wave warnings, the record mark, the gift box, the
// double-reward mark, the menu's icons, the game's title in pixel letters and the
// application icon for the desktop entry.
#pragma once

#include <array>

#include "assets/Art.h"

namespace floemark {

struct IconArt {
    static constexpr int kBoosters = 4;  // shield, explode, materialize, fuel
    static constexpr int kRanks = 13;    // 0 unranked, 1..12 rising to the crown
    static constexpr int kWaveWarnings = 3;
    static constexpr int kAppIconSize = 128;

    Art coin;
    std::array<Art, kBoosters> boosters;
    Art lock;
    std::array<Art, kRanks> ranks;
    std::array<Art, kWaveWarnings> waveWarnings;  // by wave type: many small rocks, a few middle ones, one big one
    Art recordMark;
    Art giftBox;
    Art doubleReward;
    Art logo;  // "FLOEMARK"
    Art gear;
    Art leaderboard;
    Art spaceship;
    Art play;
    Art appIcon;  // 128 x 128

    static IconArt Build();
};

}  // namespace floemark
