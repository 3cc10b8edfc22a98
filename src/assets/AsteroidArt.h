// The asteroids: fifteen rock shapes, each drawn three ways (plain, magma, ice) so that
// index i is the same rock in every environment list, with its convex collider, its
// mass, its launch force and a halo that travels with it. Also the small rock and ice
// chips that fly off a hit.
//
// Launch: the rock gets the force force x flight speed x mass over one 0.02 s physics
// step, so it leaves at force x flight speed x 0.02 units per second; with flight
// speeds of 4 to 8 the small rocks cross the 5.4-unit field in about 1.5 to 3 seconds
// and the big ones in about 2.4 to 5.
#pragma once

#include <array>
#include <vector>

#include "assets/Art.h"

namespace floemark {

enum class AsteroidKind { Plain = 0, Magma = 1, Ice = 2 };

struct AsteroidArt {
    Art picture;
    Art glow;  // a soft halo in the environment's colour, centred on the rock
    // Convex, counter-clockwise, at most 8 points, world units about the pivot (middle).
    std::vector<engine::Vector2> outline;
    float mass = 0;   // the ice takes a big hit above 80
    float force = 0;  // the launch force per unit of flight speed and of mass
};

struct AsteroidSet {
    static constexpr int kShapes = 15;
    static constexpr int kChips = 4;
    static constexpr int kKinds = 3;

    // [kind][index], kind as AsteroidKind.
    std::array<std::array<AsteroidArt, kShapes>, kKinds> asteroids;
    std::array<Art, kChips> rockChips;
    std::array<Art, kChips> iceChips;

    static AsteroidSet Build();
};

}  // namespace floemark
