/*
 * Draws the background art in code: star tiles, the space station, the planet mask with its shadow
 * and light overlays, and the palette strips. Build calls one drawing function for each picture
 * and wraps the result as Art with a name and a scale. Colours come from GamePalette by letter,
 * and the random choices come from fixed seeds, so each build repeats the same pictures. Within a
 * picture the order of the drawing calls matters, because later shapes cover earlier ones.
 */
#include "assets/SpaceArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/ArtTools.h"
#include "assets/GamePalette.h"
#include "engine/art/PictureDraw.h"

namespace floemark {

using engine::Picture;
using engine::PictureDraw;
using engine::Pixel;
using engine::Vector2;

namespace {

// ---- Tunables of the sky ----
constexpr int kStarsPerTile = 300;
// One fixed seed per tile keeps the tiles different from each other but the same on every run.
constexpr uint32_t kStarSeeds[SpaceArt::kStarTiles] = {1009, 2017, 3023};
// Each side gains one pixel of outline: 172 x 282 pixels at 50 to the unit give the size stated
// here.
constexpr int kStationWidth = 170, kStationHeight = 280;  // art pixels, and an outline round them: 3.44 x 5.64 units
constexpr int kOverlayPixels = 128;
constexpr int kShadowRings = 4;
constexpr int kShadowAlpha = 200;
constexpr int kLightRings = 5;
constexpr int kLightAlpha = 80;

// Planet schemes, one string per kind (palette row, from the bottom), low bands first.
constexpr const char* kPlanetSchemes[SpaceArt::kPlanetKinds] = {
    "oOOyyYW",  // 0 yellow sun
    "CiIIwWW",  // 1 white sun
    "bBtOtBw",  // 2 banded brown giant
    "scCiCcI",  // 3 ice giant
    "vpPqPpw",  // 4 violet giant
    "efFYFft",  // 5 green-gold giant
    "BtOytBY",  // 6 pale gold ringed giant
    "scCtfew",  // 7 ocean and forest
    "mrboBtO",  // 8 red desert
    "kdggGGw",  // 9 grey moon
    "cCiiIIW",  // 10 ice world
    "xmroOyY",  // 11 lava world (its overlays at 0.6)
    "bBttOYw",  // 12 sand world
    "nsscCCI",  // 13 deep ocean
    "effFyYw",  // 14 toxic jungle
    "ubbBtGw",  // 15 rust rock
    "nvpPGwW",  // 16 amethyst
    "kudgbGw",  // 17 ash world
    "scCiIwW",  // 18 frozen sea
    "seefFtw",  // 19 swamp
    "pqqROYW",  // 20 coral crystal
};

// The colours that read well as particles over any screen.
constexpr const char* kParticleLetters = "WIiCyYOoRqPFf";

// Letters are case-sensitive: 'g' and 'G' are separate entries. The second form sets the opacity,
// which must lie in 0 to 255 to survive the cast.
Pixel C(char letter) { return GamePalette::Colour(letter); }
Pixel C(char letter, int alpha) { return GamePalette::Colour(letter, static_cast<uint8_t>(alpha)); }

// A small xorshift generator whose whole state is s. Every draw moves it on, so adding or removing
// a draw changes everything drawn after it from the same seed.
struct Dice {
    uint32_t s;
    // A state of 0 would stay 0 for ever; adding 7 keeps seed 0 from starting there.
    explicit Dice(uint32_t seed) : s(seed * 2654435761u + 7) {}
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and never
    // reaches 1.
    float Unit() { return static_cast<float>(Next() >> 8) / 16777216.0f; }
};

// One draw picks the kind of star against rising limits. Of 300 stars about 174 are faint dots, 72
// bright dots, 30 two-pixel squares, 15 tinted and 9 rayed.
Picture StarTile(uint32_t seed) {
    Picture p(SpaceArt::kStarTileWidth, SpaceArt::kStarTileHeight);
    Dice dice(seed);
    const char tints[] = {'i', 'O', 'P', 'R', 'Y', 'C'};
    for (int i = 0; i < kStarsPerTile; ++i) {
        const int x = dice.Below(p.width()), y = dice.Below(p.height());
        const float kind = dice.Unit();
        if (kind < 0.58f) {
            // The opacity varies from 150 to 255, which gives the faint stars different depths.
            p.SetPixel(x, y, C(dice.Unit() < 0.5f ? 'g' : 'G', 150 + dice.Below(106)));
        } else if (kind < 0.82f) {
            p.SetPixel(x, y, C(dice.Unit() < 0.5f ? 'w' : 'W'));
        } else if (kind < 0.92f) {
            PictureDraw::FillRect(p, x, y, 2, 2, C('w'));
            p.SetPixel(x + 1, y, C('G'));
        } else if (kind < 0.97f) {
            const char t = tints[dice.Below(6)];
            if (dice.Unit() < 0.5f) p.SetPixel(x, y, C(t));
            else PictureDraw::FillRect(p, x, y, 2, 2, C(t));
        } else {
            // A bright star with short rays.
            const char t = dice.Unit() < 0.5f ? 'W' : tints[dice.Below(6)];
            p.SetPixel(x, y, C('W'));
            // Four neighbours at opacity 200 and four at 110 one pixel further out make a cross
            // five pixels wide that fades toward its tips.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) p.SetPixel(x + dx, y + dy, C(t, 200));
            for (auto [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) p.SetPixel(x + dx, y + dy, C('G', 110));
        }
    }
    return p;
}

// ---- The station, drawn at art resolution ----
void Module(Picture& p, int cx, int cy, int w, int h) {
    const int x = cx - w / 2, y = cy - h / 2;
    // Two overlapping rectangles, each a pixel short in one direction, leave the four corner
    // pixels empty and so round the block.
    PictureDraw::FillRect(p, x, y + 1, w, h - 2, C('G'));
    PictureDraw::FillRect(p, x + 1, y, w - 2, h, C('G'));
    PictureDraw::FillRect(p, x + w - 5, y + 1, 4, h - 2, C('g'));
    PictureDraw::FillRect(p, x + 1, y + 2, 2, h - 4, C('w'));
    PictureDraw::FillRect(p, x + 2, y + h - 3, w - 4, 1, C('d'));
    // The windows stop short of the shaded right edge: a module 30 wide gets six, one 24 wide gets
    // four.
    for (int wx = x + 4; wx < x + w - 5; wx += 4) PictureDraw::FillRect(p, wx, cy, 2, 2, C('y'));
}

// fromX is the end at the spine and toX the outer tip, so their order decides which way the panels
// are laid out.
void SolarWing(Picture& p, int cy, int fromX, int toX) {
    const int left = std::min(fromX, toX), right = std::max(fromX, toX);
    PictureDraw::FillRect(p, left, cy - 1, right - left, 2, C('d'));
    const int panelW = 26, panelH = 18, gap = 4;
    for (int k = 0; k < 2; ++k) {
        // Counts outward from the spine on either side. With fromX 77 the left panels start at 43
        // and 13; with fromX 92 the right ones start at 100 and 130.
        const int x = fromX < toX ? fromX + 8 + k * (panelW + gap) : fromX - 8 - panelW - k * (panelW + gap);
        const int y = cy - panelH / 2;
        PictureDraw::FillRect(p, x, y, panelW, panelH, C('c'));
        for (int gx = x; gx < x + panelW; gx += 5) PictureDraw::FillRect(p, gx, y, 1, panelH, C('s'));
        for (int gy = y; gy < y + panelH; gy += 6) PictureDraw::FillRect(p, x, gy, panelW, 1, C('s'));
        PictureDraw::FillRect(p, x + 1, y + panelH - 5, 4, 4, C('C'));
        // The frame goes on last, over the ends of the grid lines.
        PictureDraw::StrokeRect(p, x, y, panelW, panelH, C('N'));
    }
}

void Pad(Picture& p, int cx, int cy) {
    PictureDraw::FillCircle(p, static_cast<float>(cx), static_cast<float>(cy), 12, C('d'));
    PictureDraw::StrokeCircle(p, static_cast<float>(cx), static_cast<float>(cy), 12, C('g'), 2);
    for (int a = 0; a < 8; ++a) {
        // Eight lights an eighth of a turn apart, at radius 9.5 so that they sit inside the rim,
        // alternating between two colours.
        const float t = static_cast<float>(a) * engine::kPi / 4;
        p.SetPixel(cx + static_cast<int>(std::lround(9.5f * std::cos(t))),
                   cy + static_cast<int>(std::lround(9.5f * std::sin(t))), C(a % 2 ? 'y' : 'O'));
    }
    // An "H" marks the pad.
    PictureDraw::FillRect(p, cx - 4, cy - 4, 2, 9, C('G'));
    PictureDraw::FillRect(p, cx + 3, cy - 4, 2, 9, C('G'));
    PictureDraw::FillRect(p, cx - 2, cy, 5, 1, C('G'));
}

// Paints from back to front: spine, wings, modules, then the deck with its pads and cradle. Here
// mid is 85 and deck is 140, and y grows upward.
Picture Station() {
    Picture p(kStationWidth, kStationHeight);
    const int mid = kStationWidth / 2, deck = kStationHeight / 2;
    // The spine: two rails with cross-bracing, see-through between.
    const int railL = mid - 7, railR = mid + 5;
    for (int y = 2; y < kStationHeight - 2; ++y) {
        p.SetPixel(railL, y, C('g'));
        p.SetPixel(railL + 1, y, C('d'));
        p.SetPixel(railR, y, C('g'));
        p.SetPixel(railR + 1, y, C('d'));
    }
    // Each bay is ten pixels high, with two crossing braces and a rung. The limit on y keeps the
    // braces from running past the top.
    for (int y = 2; y + 10 < kStationHeight; y += 10) {
        PictureDraw::Line(p, railL + 1, y, railR, y + 10, C('d'));
        PictureDraw::Line(p, railR, y, railL + 1, y + 10, C('N'));
        PictureDraw::FillRect(p, railL, y, railR - railL + 2, 1, C('g'));
    }
    // Antennae at both ends, with a red light.
    PictureDraw::FillRect(p, mid - 1, 0, 2, 6, C('G'));
    PictureDraw::FillRect(p, mid - 1, kStationHeight - 6, 2, 6, C('G'));
    p.SetPixel(mid, kStationHeight - 1, C('R'));
    p.SetPixel(mid - 1, 0, C('R'));

    SolarWing(p, 44, railL - 1, 4);
    SolarWing(p, 44, railR + 2, kStationWidth - 4);
    SolarWing(p, kStationHeight - 44, railL - 1, 4);
    SolarWing(p, kStationHeight - 44, railR + 2, kStationWidth - 4);
    // Drawn after the wings so that the outer modules, 70 to 99 across, hide the inner ends of the
    // booms at 77 and 92.
    Module(p, mid, 44, 30, 24);
    Module(p, mid, 88, 24, 20);
    Module(p, mid, kStationHeight - 88, 24, 20);
    Module(p, mid, kStationHeight - 44, 30, 24);

    // The docking deck across the middle: a long plate with a lit top bevel.
    const int deckH = 36, deckY = deck - deckH / 2;
    // The second rectangle is two pixels shorter at each end and two taller at top and bottom,
    // which steps the corners of the plate.
    PictureDraw::FillRect(p, 6, deckY + 2, kStationWidth - 12, deckH - 4, C('g'));
    PictureDraw::FillRect(p, 8, deckY, kStationWidth - 16, deckH, C('g'));
    PictureDraw::FillRect(p, 8, deckY + deckH - 3, kStationWidth - 16, 2, C('G'));
    PictureDraw::FillRect(p, 8, deckY + 1, kStationWidth - 16, 2, C('d'));
    for (int x = 14; x < kStationWidth - 14; x += 16) PictureDraw::FillRect(p, x, deckY + 4, 1, deckH - 8, C('d'));
    // Hazard stripes along both long edges.
    for (int x = 10; x < kStationWidth - 10; ++x) {
        // Three-pixel stripes; the two edges swap colours at the same x, so yellow on one faces
        // dark on the other.
        const bool yellow = ((x / 3) % 2) == 0;
        p.SetPixel(x, deckY + deckH - 5, C(yellow ? 'y' : 'k'));
        p.SetPixel(x, deckY + 4, C(yellow ? 'k' : 'y'));
    }
    // Pads one unit either side of the middle, and the ice's cradle between them.
    Pad(p, mid - 50, deck);
    Pad(p, mid + 50, deck);
    PictureDraw::FillRect(p, mid - 16, deck - 12, 32, 24, C('d'));
    PictureDraw::FillRect(p, mid - 14, deck - 10, 28, 20, C('n'));
    for (int y = deck - 9; y < deck + 9; ++y)
        for (int x = mid - 13; x < mid + 13; ++x)
            if (ArtTools::Bayer(x, y) < 0.3f) p.SetPixel(x, y, C('C', 200));
    // The clamps come after the cradle's dithered fill and overlap its edges by two pixels on each
    // side.
    PictureDraw::FillRect(p, mid - 18, deck - 14, 4, 28, C('G'));
    PictureDraw::FillRect(p, mid + 14, deck - 14, 4, 28, C('G'));
    // Running lights: red to port, green to starboard, amber along the deck.
    PictureDraw::FillRect(p, 6, deck - 1, 2, 3, C('R'));
    PictureDraw::FillRect(p, kStationWidth - 8, deck - 1, 2, 3, C('F'));
    for (int x = 24; x < kStationWidth - 24; x += 24) p.SetPixel(x, deckY + deckH - 1, C('O'));
    // The outline needs the finished silhouette, so anything drawn later would lie outside it. It
    // also follows the gaps between the rails, which are still transparent.
    return ArtTools::Inked(p, C('k'));
}

// ---- Planet overlays ----
Picture PlanetMask() {
    Picture p(kOverlayPixels, kOverlayPixels);
    const float m = kOverlayPixels * 0.5f;
    // The radius is half the picture, so the disc touches all four edges and the mask's size is
    // also the planet's diameter.
    PictureDraw::FillCircle(p, m, m, m, C('W'));
    return p;
}

Picture PlanetShadow() {
    // Dark to the lower left in stepped, dithered bands; the lit upper right stays clear.
    Picture p(kOverlayPixels, kOverlayPixels);
    const float m = kOverlayPixels * 0.5f;
    // A point up and to the right of the centre, inside the disc. Darkness grows with distance
    // from it, which curves the edge of the shadow.
    const Vector2 lightAt{m * 1.55f, m * 1.55f};
    for (int y = 0; y < kOverlayPixels; ++y)
        for (int x = 0; x < kOverlayPixels; ++x) {
            // Measures from the middle of the pixel, which keeps the disc symmetric about the
            // picture's centre.
            const Vector2 q{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if ((q - Vector2{m, m}).Length() > m) continue;
            // t runs from 0 near the light to 1 far from it and is cut into four bands with
            // opacities 0, 67, 133 and 200. At the centre the distance is about 50, so t is 0.17
            // and the pixel stays clear; at the lower left rim t is 0.93, which falls in the
            // darkest band. The small cap below kShadowRings stops t = 1 from opening a fifth
            // band.
            const float t = std::clamp(((q - lightAt).Length() / (m * 2.2f) - 0.25f) / 0.6f, 0.0f, 1.0f);
            // Clean bands, dithered only for a pixel or two where they meet.
            const float stepped = std::floor(std::clamp(t * kShadowRings + (ArtTools::Bayer(x, y) - 0.5f) * 0.4f, 0.0f,
                                                        kShadowRings - 0.001f)) /
                                  (kShadowRings - 1);
            if (stepped <= 0) continue;
            p.SetPixel(x, y, C('k', static_cast<int>(std::lround(kShadowAlpha * stepped))));
        }
    return p;
}

Picture PlanetLight() {
    Picture p(kOverlayPixels, kOverlayPixels);
    const float m = kOverlayPixels * 0.5f;
    ArtTools::Glow(p, m, m, m, C('Y', kLightAlpha), kLightRings);
    return p;
}

Picture PlanetPalette() {
    Picture p(SpaceArt::kPlanetBands, SpaceArt::kPlanetKinds);
    // The row number is the planet kind and the column is the band, so reordering the schemes
    // changes the look of existing kinds. Each string needs a letter for every band.
    for (int kind = 0; kind < SpaceArt::kPlanetKinds; ++kind)
        for (int band = 0; band < SpaceArt::kPlanetBands; ++band) p.SetPixel(band, kind, C(kPlanetSchemes[kind][band]));
    return p;
}

// A letter's position in the string becomes its x in the strip, so the order of the letters is the
// order of the colours.
Picture PaletteRow(std::string_view letters) {
    Picture p(static_cast<int>(letters.size()), 1);
    for (size_t i = 0; i < letters.size(); ++i) p.SetPixel(static_cast<int>(i), 0, C(letters[i]));
    return p;
}

// Wraps a picture as it is, at a scale the caller chooses.
Art Plain(std::string name, Picture picture, float pixelsPerUnit) {
    Art art;
    art.name = std::move(name);
    art.picture = std::move(picture);
    art.pixelsPerUnit = pixelsPerUnit;
    return art;
}

}  // namespace

SpaceArt SpaceArt::Build() {
    SpaceArt art;
    for (int i = 0; i < kStarTiles; ++i)
        art.starTiles[static_cast<size_t>(i)] = Plain("stars" + std::to_string(i), StarTile(kStarSeeds[i]), 100);
    art.station = ArtTools::World("station", Station());
    // Dividing the pixel width by the width in units makes the picture span exactly that many
    // units, so kOverlayPixels can change the detail without changing the size on screen.
    art.planetMask = Plain("planetMask", PlanetMask(), kOverlayPixels / kPlanetMaskUnits);
    art.planetShadow = Plain("planetShadow", PlanetShadow(), kOverlayPixels / kPlanetOverlayUnits);
    art.planetLight = Plain("planetLight", PlanetLight(), kOverlayPixels / kPlanetOverlayUnits);
    art.planetPalette = Plain("planetPalette", PlanetPalette(), 100);
    art.gamePalette = Plain("gamePalette", PaletteRow(GamePalette::Letters()), 100);
    art.particlePalette = Plain("particlePalette", PaletteRow(kParticleLetters), 100);
    return art;
}

}  // namespace floemark
