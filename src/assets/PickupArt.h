// What the ice catches and what marks the way: the three gems (and their colour-blind
// forms, told apart by shape and inner pattern as well as by colour), the gems' sparkle,
// the fuel canister and its marker, the ice refill, the requirement icons of the
// interface and the tutorial's targets.
#pragma once

#include <array>

#include "assets/Art.h"

namespace floemark {

enum class GemColour { Blue = 0, Red = 1, Green = 2 };

struct PickupArt {
    static constexpr int kGems = 3;

    // World pictures, indexed by GemColour.
    std::array<Art, kGems> gems;
    std::array<Art, kGems> gemsColourBlind;
    Art gemSparkle;  // the decoration child, shown up and to the right of a gem
    Art fuelCanister;
    Art fuelIndicator;  // points down at a canister still below the screen
    Art iceRefill;
    Art target;     // "Target": the ships fly through it
    Art targetIce;  // "TargetIce": the ice is steered into it

    // Interface pictures (1 pixel = 1 canvas unit), requirement slots 0..3: blue, red and
    // green gems, then the ice left.
    std::array<Art, kGems> requirementGems;
    std::array<Art, kGems> requirementGemsColourBlind;
    Art requirementIce;

    static PickupArt Build();
    // A gem `width` pixels across, drawn at that size (for icons that reuse it).
    static engine::Picture DrawGem(GemColour colour, bool colourBlind, int width);
};

}  // namespace floemark
