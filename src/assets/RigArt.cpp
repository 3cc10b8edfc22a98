#include "assets/RigArt.h"

#include <algorithm>
#include <cmath>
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

// ---- Tunables of the rig's pictures (sizes in art pixels, 0.02 world units each) ----
constexpr int kFlameWidth = 6, kFlameHeight = 14;
constexpr int kIceSize = 18;        // the block at full durability, 0.4 units with its outline
constexpr int kShieldSize = 36;     // 0.72 units across: the ice and a rim round it
constexpr int kExplosionSize = 50;  // 1 unit across at scale 1

Pixel C(char letter) { return GamePalette::Colour(letter); }
Pixel C(char letter, int alpha) { return GamePalette::Colour(letter, static_cast<uint8_t>(alpha)); }

// The ships, drawn nose up as left halves written right-aligned on the middle line (the
// last letter of a row is the column next to the middle, or the middle column itself
// for the odd-width ships). Rear rows hold the nozzles' glow (O, y, Y).
struct ShipDrawing {
    const char* name;
    const char* half;
    bool shareMiddle;
    // Nozzles: art-pixel columns from the middle line (the ship's x = 0).
    std::vector<float> nozzleColumns;
};

// Ship 0, the shuttle: one body, two stub wings, one engine.
constexpr const char* kShip0 = R"(
pixels
        Gw
       GwC
       GCi
      dGcC
      dGcc
      dGww
      dGGw
     ddGGw
  c  dGGGw
 cc dGGGGw
 cCdGGGGcw
cCCdGGGGcw
cCdGGGGGcw
cddGGGGGGw
 d dgGGGGw
    ddgdGG
     dgdOd
      dyYy
       dyY
)";

// Ship 1, the dart: swept wings and twin fins, green.
constexpr const char* kShip1 = R"(
pixels
          w
         Fw
         fF
        fCi
        fci
       efcC
       effF
      eeffF
     eefffF
    eeffffF
   eefffffF
  eeffdfffF
 eeff.dfffF
eeff..dfffF
eff...ddffF
ee....dgdff
e.....dOydd
......dyYy.
.......yY..
)";

// Ship 2, the hauler: a wide body with an engine pod on each side, amber.
constexpr const char* kShip2 = R"(
pixels
         ow
        oOw
        oCi
       ooci
       oOOw
      moOOw
      moOOw
 ddd  moOOw
dGGGd moOOw
dGgGdmmoOOw
dGgGdoooOOw
dGgGdoyoOOw
dGgGdoooOOw
dGgGd moOOw
dGgGd mooOw
dgggd mdddd
.dOd...dgOd
.dyd...dyyd
..y.....yY.
)";

// Ship 3, the falcon: forward-swept red wings with guns, a lilac canopy.
constexpr const char* kShip3 = R"(
pixels
           r
          rR
          rP
         rPW
         rpP
        mrpP
        mrrR
       mmrrR
G     mmrrrR
G    mmrrrRR
r   mmrrrrRR
rr mmrrrrrRR
rrmmrrrrdrRR
rmmrrrr.drRR
mmrrrr..drRR
mrrr....drRR
mr......drrR
m.......dddd
........dOyd
........dyYy
.........yY.
)";

// Ship 4, the monarch: purple crescent wings with gold trim, a cyan core, three engines.
constexpr const char* kShip4 = R"(
pixels
            y
           yP
           pI
          ypi
          pCi
         ypci
         pppP
        yppPP
       yppPPP
y     yppPPPy
yy   yppPPPyi
pyy yppPPPyiC
ppyyppPPPypic
.ppyPPPPPypic
..pPPPPPyyppP
.ppPPPyyppppP
pPPyyypp.pppP
PPy..dp..dpdd
Py...dO..dOyd
y....yY..dyYy
y.....y...yY.
)";

const ShipDrawing& Drawing(int index) {
    static const ShipDrawing drawings[RigArt::kShips] = {
        {"ship0", kShip0, false, {0}}, {"ship1", kShip1, true, {0}},        {"ship2", kShip2, false, {-8.5f, 0, 8.5f}},
        {"ship3", kShip3, true, {0}},  {"ship4", kShip4, true, {-8, 0, 8}},
    };
    return drawings[index];
}

Picture ShipNoseUp(const ShipDrawing& d) {
    return ArtTools::Inked(ArtTools::Symmetric(d.half, d.name, d.shareMiddle), C('k'));
}

ShipArt MakeShip(const ShipDrawing& d) {
    Picture drawn = ArtTools::FlipY(ShipNoseUp(d));  // nose down, nozzles up
    ShipArt ship;
    ship.picture = ArtTools::World(d.name, drawn);
    const float unit = static_cast<float>(ArtTools::kWorldPixel) / ArtTools::kPixelsPerUnit;
    const float top = static_cast<float>(drawn.height()) * 0.5f * unit - unit;
    for (float column : d.nozzleColumns) ship.nozzles.push_back({column * unit, top});
    return ship;
}

Picture Flame() {
    // Hot white at the nozzle, through yellow and orange to a red, see-through tip.
    Picture p(kFlameWidth, kFlameHeight);
    const float mid = kFlameWidth * 0.5f;
    for (int y = 0; y < kFlameHeight; ++y) {
        const float t = static_cast<float>(y) / (kFlameHeight - 1);  // 0 at the base
        const float half = mid * (1.0f - 0.75f * t);
        for (int x = 0; x < kFlameWidth; ++x) {
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - mid);
            if (dx > half + 0.01f) continue;
            const float core = dx / std::max(half, 0.5f);
            const float heat = t + core * 0.45f;
            Pixel c = heat < 0.25f ? C('W', 255) : heat < 0.5f ? C('y', 240) : heat < 0.8f ? C('o', 210) : C('r', 160);
            if (t > 0.75f && ArtTools::Bayer(x, y) > 0.55f) continue;  // a ragged tip
            p.SetPixel(x, y, c);
        }
    }
    return p;
}

// The ice block (`size` across, and its outline round it): an uneven octagon cut into
// facets around a point up and to the left of its middle; facets facing the light
// (top-left) are bright, the others blue.
Picture IceBlock(int size, bool outline = true) {
    Picture p(size, size);
    const float s = static_cast<float>(size);
    const std::vector<Vector2> rim = {{0.30f * s, 0.02f * s}, {0.72f * s, 0.04f * s}, {0.97f * s, 0.30f * s},
                                      {0.95f * s, 0.70f * s}, {0.70f * s, 0.97f * s}, {0.28f * s, 0.95f * s},
                                      {0.03f * s, 0.68f * s}, {0.05f * s, 0.28f * s}};
    const Vector2 peak{0.42f * s, 0.58f * s};
    const Vector2 light = Vector2{-0.6f, 0.8f};
    for (size_t i = 0; i < rim.size(); ++i) {
        const Vector2 a = rim[i], b = rim[(i + 1) % rim.size()];
        // The facet's outward direction: from the peak to its edge's middle.
        const Vector2 out = ((a + b) * 0.5f - peak).Normalized();
        const float lit = Vector2::Dot(out, light);
        const char tone = lit > 0.55f ? 'W' : lit > 0.1f ? 'I' : lit > -0.4f ? 'i' : lit > -0.8f ? 'C' : 'c';
        ArtTools::FillPolygon(p, {peak, a, b}, C(tone));
    }
    // Facet edges catch the light: a pale line from the peak to each rim corner.
    for (size_t i = 0; i < rim.size(); i += 2)
        PictureDraw::Line(p, static_cast<int>(peak.x), static_cast<int>(peak.y), static_cast<int>(rim[i].x),
                          static_cast<int>(rim[i].y), C('I'));
    // Glints.
    p.SetPixel(static_cast<int>(0.30f * s), static_cast<int>(0.78f * s), C('W'));
    p.SetPixel(static_cast<int>(0.62f * s), static_cast<int>(0.30f * s), C('W'));
    return outline ? ArtTools::Inked(p, C('s')) : p;
}

Picture Shield() {
    Picture p(kShieldSize, kShieldSize);
    const float m = kShieldSize * 0.5f;
    PictureDraw::FillCircle(p, m, m, m - 1, C('i', 40));
    PictureDraw::StrokeCircle(p, m, m, m - 3, C('C', 90), 2);
    PictureDraw::StrokeCircle(p, m, m, m, C('i', 210), 1.5f);
    // A highlight arc up and to the left, and a small glint.
    for (int y = 0; y < kShieldSize; ++y)
        for (int x = 0; x < kShieldSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - m, dy = static_cast<float>(y) + 0.5f - m;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx) * engine::kRad2Deg;
            if (r > m - 6.5f && r <= m - 4.5f && angle > 105 && angle < 165) p.SetPixel(x, y, C('W', 200));
        }
    PictureDraw::FillRect(p, static_cast<int>(m * 0.45f), static_cast<int>(m * 1.45f), 2, 2, C('W', 230));
    return p;
}

Picture ShieldHit() {
    // The flash's local up points at the shield's middle, so the struck rim is at the bottom.
    Picture p(kShieldSize, kShieldSize);
    const float m = kShieldSize * 0.5f;
    for (int y = 0; y < kShieldSize; ++y)
        for (int x = 0; x < kShieldSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - m, dy = static_cast<float>(y) + 0.5f - m;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx) * engine::kRad2Deg + 90;  // 0 straight down
            const float spread = std::fabs(angle);
            if (spread > 55 || r > m) continue;
            const float thick = 5.0f * (1.0f - spread / 55.0f) + 1.0f;
            const float depth = m - r;
            if (depth < thick * 0.45f) p.SetPixel(x, y, C('W', 240));
            else if (depth < thick) p.SetPixel(x, y, C('I', 170));
            else if (depth < thick + 2 && ArtTools::Bayer(x, y) < 0.5f) p.SetPixel(x, y, C('i', 90));
        }
    return p;
}

Picture Explosion() {
    Picture p(kExplosionSize, kExplosionSize);
    const float m = kExplosionSize * 0.5f;
    for (int y = 0; y < kExplosionSize; ++y)
        for (int x = 0; x < kExplosionSize; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - m, dy = static_cast<float>(y) + 0.5f - m;
            const float r = std::sqrt(dx * dx + dy * dy) / m;  // 0..1 at the rim
            const float d = ArtTools::Bayer(x, y);
            if (r > 1) continue;
            // A bright shock ring with fire dithered away behind it.
            if (r > 0.94f) p.SetPixel(x, y, C('O', 170));
            else if (r > 0.86f) p.SetPixel(x, y, C('W', 235));
            else if (r > 0.78f) p.SetPixel(x, y, C('Y', 215));
            else if (r > 0.68f) p.SetPixel(x, y, C('y', 160));
            else if (r > 0.52f && d < 0.5f) p.SetPixel(x, y, C('O', 120));
            else if (r > 0.3f && d < 0.22f) p.SetPixel(x, y, C('o', 90));
        }
    return p;
}

constexpr const char* kMaterialize[RigArt::kMaterializeVariants] = {
    R"(
pixels
..W..
.IiI.
WiCiW
.IiI.
..W..
)",
    R"(
pixels
...I...
...i...
..iWi..
IiWWWiI
..iWi..
...i...
...I...
)",
    R"(
pixels
.Ii.
IWiC
iiCc
.Cc.
)",
};

}  // namespace

RigArt RigArt::Build() {
    RigArt art;
    for (int i = 0; i < kShips; ++i) art.ships[static_cast<size_t>(i)] = MakeShip(Drawing(i));

    art.engineFlame = ArtTools::World("engineFlame", Flame(), {0.5f, 0.0f});
    art.ice = ArtTools::World("ice", IceBlock(kIceSize));
    art.iceRadius = (kIceSize * 0.5f - 0.5f) * ArtTools::kWorldPixel / ArtTools::kPixelsPerUnit;
    art.shield = ArtTools::World("shield", Shield());
    art.shieldRadius = kShieldSize * 0.5f * ArtTools::kWorldPixel / ArtTools::kPixelsPerUnit;
    art.shieldHit = ArtTools::World("shieldHit", ShieldHit());
    art.explosion = ArtTools::World("explosion", Explosion());
    art.explosionRadius = kExplosionSize * 0.5f * ArtTools::kWorldPixel / ArtTools::kPixelsPerUnit;
    for (int i = 0; i < kMaterializeVariants; ++i)
        art.materialize[static_cast<size_t>(i)] =
            ArtTools::World("materialize" + std::to_string(i), ArtTools::Map(kMaterialize[i], "materialize"));
    return art;
}

Picture RigArt::DrawShip(int index) { return ShipNoseUp(Drawing(std::clamp(index, 0, kShips - 1))); }

Picture RigArt::DrawIce(int artPixels) { return IceBlock(artPixels); }

}  // namespace floemark
