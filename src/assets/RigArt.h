// The rig's pictures: the five spaceships, the engine flame, the ice block, the shield
// bubble and its hit flash, the explosion and the materialize particles.
//
// The rig flies down the screen (the background scrolls up past it), so the ships are
// shown nose down with their nozzles on top; the flame's pivot is its base and it grows
// upward when the game stretches it.
#pragma once

#include <array>
#include <vector>

#include "assets/Art.h"

namespace floemark {

struct ShipArt {
    Art picture;
    // Where the flames go: nozzle positions in world units from the ship's pivot.
    std::vector<engine::Vector2> nozzles;
};

struct RigArt {
    static constexpr int kShips = 5;
    static constexpr int kMaterializeVariants = 3;

    std::array<ShipArt, kShips> ships;
    Art engineFlame;      // pivot at its base (bottom middle)
    Art ice;              // the full block, at durability 100
    float iceRadius = 0;  // world units: a circle collider that fits the block
    Art shield;           // translucent bubble around the ice
    float shieldRadius = 0;
    Art shieldHit;  // same size as the shield: a bright arc at its bottom, local up toward the middle
    Art explosion;  // a ring one world unit across at scale 1 (the game grows it to 3)
    float explosionRadius = 0;
    std::array<Art, kMaterializeVariants> materialize;

    static RigArt Build();
    // The drawings at art resolution (before the 2 x enlarging), for icons that reuse them:
    // a ship nose up, the ice block `artPixels` across.
    static engine::Picture DrawShip(int index);
    static engine::Picture DrawIce(int artPixels);
};

}  // namespace floemark
