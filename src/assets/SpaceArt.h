// The sky and what floats in it: star-field tiles, the space station, the overlays that
// turn a generated planet picture into a lit ball, the planets' colour schemes and the
// game's palette pictures.
//
// Planet overlays and how the planet generator scales them (w = the planet picture's
// width in pixels, shown at 100 pixels per unit, so w / 100 units across):
//   mask:   scale w x 0.97 x 0.002 -> the mask is 5 units across at its own pixels per
//           unit, so it comes out 0.97 of the planet;
//   shadow: scale w x 0.004 -> 2.5 units across at its own pixels per unit: as wide as
//           the planet, centred on it, dark to the lower left;
//   light:  scale w x 0.008 -> also 2.5 units across: twice the planet, placed half a
//           planet up and to the right, so its bright middle sits on that rim.
#pragma once

#include <array>

#include "assets/Art.h"

namespace floemark {

struct SpaceArt {
    static constexpr int kStarTiles = 3;
    // A tile covers a landscape 2:1 screen's width (10.8 units) and the 4.8 units between
    // tiles; the game flips tiles at random, so their edges need not match.
    static constexpr int kStarTileWidth = 1080;
    static constexpr int kStarTileHeight = 480;
    static constexpr float kPlanetMaskUnits = 5.0f;
    static constexpr float kPlanetOverlayUnits = 2.5f;
    static constexpr int kPlanetKinds = 21;
    static constexpr int kPlanetBands = 7;

    std::array<Art, kStarTiles> starTiles;
    // The station is as tall as the view and a bit more (5.64 units), centred on its
    // pivot: placed at (0, -height) or (0, +height) it is wholly out of view, at (0, 0)
    // its docking deck lies under the rig, with pads at x = -1 and +1 and the ice's
    // cradle in the middle.
    Art station;
    Art planetMask;
    Art planetShadow;
    Art planetLight;
    // Row i (from the bottom) is planet kind i: 0-1 suns, 2-6 gas giants, 7-20 rocky,
    // icy and lava worlds; columns run from the lowest height band to the highest.
    Art planetPalette;
    // The bottom row holds every colour of the game palette, in palette order.
    Art gamePalette;
    // The bright colours only, for bursts of interface particles.
    Art particlePalette;

    static SpaceArt Build();
};

}  // namespace floemark
