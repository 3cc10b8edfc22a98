/*
 * Paints the collectibles and guide marks in code: gems and targets from geometry, the sparkle,
 * canister and marker from letter maps, and two ice pictures by stamping a small sign onto
 * RigArt's block. PickupArt::Build makes each picture and wraps it with ArtTools::World for the
 * scene or ArtTools::Interface for the canvas, while DrawGem is the one route to a gem, whichever
 * form or size is wanted. Colours are palette letters resolved through C. Pictures count y upward
 * from the bottom row, and the geometric shapes keep a one-pixel margin that their closing outline
 * needs.
 */
#include "assets/PickupArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "assets/ArtTools.h"
#include "assets/GamePalette.h"
#include "assets/RigArt.h"
#include "engine/art/PictureDraw.h"

namespace floemark {

using engine::Picture;
using engine::PictureDraw;
using engine::Pixel;
using engine::Vector2;

namespace {

// ---- Tunables of the pickups (art pixels for world pictures, canvas units for icons) ----
constexpr int kGemWorldWidth = 11;  // 0.22 units
// Width of the gem's body; the finished picture is two pixels wider, so 16 gives 18.
constexpr int kGemIconWidth = 16;
constexpr int kRequirementIceWidth = 16;
constexpr int kRefillIce = 13;
constexpr int kTargetRadius = 12;     // 0.48 units across
constexpr int kTargetIceRadius = 17;  // 0.68 units across

Pixel C(char letter) { return GamePalette::Colour(letter); }
// Alpha must lie in 0 to 255, since the cast to uint8_t wraps anything larger.
Pixel C(char letter, int alpha) { return GamePalette::Colour(letter, static_cast<uint8_t>(alpha)); }

// Each gem's ramp, shadow to glint.
constexpr char kRamps[PickupArt::kGems][4] = {{'s', 'c', 'C', 'I'}, {'m', 'r', 'R', 'Y'}, {'e', 'f', 'F', 'Y'}};
// Same order as GemColour and kRamps; these words become part of the picture names put together in
// Build.
constexpr const char* kNames[PickupArt::kGems] = {"Blue", "Red", "Green"};

// The normal cut: a crown with a flat table over a pointed pavilion.
Picture CutGem(const char* ramp, int w) {
    // Slightly flatter than wide, in whole pixels: width 11 gives height 10, width 16 gives 15.
    const int h = w * 9 / 10 + 1;
    Picture p(w + 2, h + 2);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float girdle = H * 0.62f;  // the widest line, from the bottom
    const std::vector<Vector2> outline = {
        {1 + W * 0.5f, 1}, {1 + W, 1 + girdle}, {1 + W * 0.75f, 1 + H}, {1 + W * 0.25f, 1 + H}, {1, 1 + girdle}};
    // This flat fill serves as the mask: the loop below retones just the pixels it made opaque.
    ArtTools::FillPolygon(p, outline, C(ramp[1]));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            if (p.GetPixel(x, y).a == 0) continue;
            const float fx = (static_cast<float>(x) + 0.5f - 1) / W, fy = (static_cast<float>(y) + 0.5f - 1) / H;
            char tone;
            // Light comes from the left: the crown's left half is a step brighter than its right,
            // and the glint sits in the middle third near the top.
            if (fy > 0.62f) tone = fy > 0.85f && fx > 0.33f && fx < 0.67f ? ramp[3] : (fx < 0.5f ? ramp[2] : ramp[1]);
            else tone = fx < 0.5f ? ramp[1] : ramp[0];
            // The band is narrow enough to catch a single column at the sizes used here: at width
            // 11 only x = 5 fits, with fx = 4.5 / 11 = 0.41.
            if (fy <= 0.62f && fx > 0.35f && fx < 0.45f && fy > 0.25f) tone = ramp[2];  // a lit pavilion facet
            p.SetPixel(x, y, C(tone));
        }
    // The outline has to follow the toning, or the loop would take its opaque pixels for gem and
    // recolour them.
    ArtTools::Outline(p, C('k'));
    return p;
}

// Colour-blind forms: blue a round gem with a ring inside, red a triangle with a dark
// dot, green a square with a cross. Shape and pattern both tell them apart.
Picture ColourBlindGem(GemColour colour, const char* ramp, int w) {
    Picture p(w + 2, w + 2);
    const float m = (w + 2) * 0.5f, r = w * 0.5f;
    switch (colour) {
        case GemColour::Blue:
            PictureDraw::FillCircle(p, m, m, r, C(ramp[1]));
            // The lower limits here and on the dot keep the pattern at least a pixel thick when
            // the gem is small.
            PictureDraw::StrokeCircle(p, m, m, r * 0.62f, C(ramp[3]), std::max(1.0f, r * 0.18f));
            PictureDraw::FillCircle(p, m, m, std::max(1.0f, r * 0.2f), C(ramp[0]));
            break;
        case GemColour::Red: {
            const std::vector<Vector2> tri = {{1, 1}, {1 + static_cast<float>(w), 1}, {m, 1 + static_cast<float>(w)}};
            ArtTools::FillPolygon(p, tri, C(ramp[1]));
            // The left half of the same triangle, painted over the base colour as its lit side.
            const std::vector<Vector2> lit = {{m, 1 + static_cast<float>(w)}, {1, 1}, {m, 1}};
            ArtTools::FillPolygon(p, lit, C(ramp[2]));
            const int d = std::max(2, w / 5);
            PictureDraw::FillRect(p, static_cast<int>(m) - d / 2, 1 + w / 4, d, d, C('k'));
            break;
        }
        case GemColour::Green: {
            const int inset = std::max(1, w / 10);
            PictureDraw::FillRect(p, 1 + inset, 1 + inset, w - 2 * inset, w - 2 * inset, C(ramp[1]));
            // Lights the upper left quarter; the cross is drawn afterwards so that it stays whole.
            PictureDraw::FillRect(p, 1 + inset, 1 + w / 2, w / 2 - inset, w / 2 - inset, C(ramp[2]));
            const int bar = std::max(1, w / 6);
            // Centres the bar in the picture: width 16 gives bar 2 and c = 8, so it covers 8 and 9
            // of the 18 columns.
            const int c = 1 + w / 2 - bar / 2;
            // Both bars stop one pixel short of the square's edge, leaving a rim of the base
            // colour.
            PictureDraw::FillRect(p, 1 + inset + 1, c, w - 2 * inset - 2, bar, C(ramp[3]));
            PictureDraw::FillRect(p, c, 1 + inset + 1, bar, w - 2 * inset - 2, C(ramp[3]));
            break;
        }
    }
    ArtTools::Outline(p, C('k'));
    return p;
}

// Letters are palette colours, rows run from top to bottom. Unlike the two maps below, this one
// gets no dark outline in Build, so the sparkle stays a bare glint.
constexpr const char* kSparkle = R"(
pixels
...Y...
...W...
..YWY..
YWWWWWY
..YWY..
...W...
...Y...
)";

constexpr const char* kCanister = R"(
pixels
.GGG....dd.
.G.G...dgd.
rrrrrrrrrr.
rRRRRRRRRrm
rRrrryrrrrm
rRrryYyrrrm
rRryYYYyrrm
rRryYWYyrrm
rRrryyyrrrm
rRrrrrrrrrm
rRrrrrrrrrm
rrrrrrrrrrm
.mmmmmmmmm.
)";

constexpr const char* kFuelIndicator = R"(
pixels
..OOOOO..
..OyyyO..
..OyYyO..
..OyyyO..
OOOyyyOOO
.OyyyyyO.
..OyyyO..
...OyO...
....O....
)";

Picture Target(int radius, char colour, bool square) {
    // The size is always even, so the middle falls between two pixels and two-pixel-wide marks can
    // sit exactly on it.
    const int size = radius * 2 + 2;
    Picture p(size, size);
    const float m = size * 0.5f;
    if (!square) {
        // A dashed ring, four ticks pointing in and a dot in the middle.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - m, dy = static_cast<float>(y) + 0.5f - m;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Adding 180 moves the angle to 0 to 360, so the cast below never sees a negative
                // number. The circle splits into 16 sectors of 22.5 degrees and the even ones are
                // painted: 50 degrees falls in sector 2 and is drawn, 30 in sector 1 and is left
                // as a gap.
                const float a = std::atan2(dy, dx) * engine::kRad2Deg + 180;
                if (r <= radius && r > radius - 2 && static_cast<int>(a / 22.5f) % 2 == 0) p.SetPixel(x, y, C(colour));
            }
        // First of the two middle columns: radius 12 gives size 26, m = 13 and c = 12, so the
        // ticks and dot cover 12 and 13.
        const int c = static_cast<int>(m) - 1;
        PictureDraw::FillRect(p, c, 2, 2, radius / 2, C(colour));
        PictureDraw::FillRect(p, c, size - 2 - radius / 2, 2, radius / 2, C(colour));
        PictureDraw::FillRect(p, 2, c, radius / 2, 2, C(colour));
        PictureDraw::FillRect(p, size - 2 - radius / 2, c, radius / 2, 2, C(colour));
        PictureDraw::FillRect(p, c, c, 2, 2, C('r'));
    } else {
        // Corner brackets round a faint square: the spot to steer the ice into.
        const int arm = radius * 2 / 3;
        PictureDraw::FillRect(p, 1, 1, size - 2, size - 2, C(colour, 50));
        for (int cx : {1, size - 3})
            for (int cy : {1, size - 3}) {
                PictureDraw::FillRect(p, cx, cy, 2, 2, C(colour));
                // The arm grows inward from its corner. With radius 17, size is 36 and arm 11, so
                // the left arm covers columns 1 to 11 and the right one 24 to 34, leaving the
                // margin free.
                PictureDraw::FillRect(p, cx == 1 ? 1 : size - 1 - arm, cy, arm, 2, C(colour));
                PictureDraw::FillRect(p, cx, cy == 1 ? 1 : size - 1 - arm, 2, arm, C(colour));
            }
        PictureDraw::StrokeRect(p, size / 2 - 3, size / 2 - 3, 6, 6, C('W'), 1);
    }
    Picture framed = p;
    ArtTools::Outline(framed, C('k', 160));
    return framed;
}

}  // namespace

Picture PickupArt::DrawGem(GemColour colour, bool colourBlind, int width) {
    // The enum value is used as an index without a check, so a new colour needs its own row in
    // kRamps and kNames and a larger kGems.
    const char* ramp = kRamps[static_cast<int>(colour)];
    return colourBlind ? ColourBlindGem(colour, ramp, width) : CutGem(ramp, width);
}

PickupArt PickupArt::Build() {
    PickupArt art;
    for (int i = 0; i < kGems; ++i) {
        const auto colour = static_cast<GemColour>(i);
        const std::string name = std::string("gem") + kNames[i];
        art.gems[static_cast<size_t>(i)] = ArtTools::World(name, DrawGem(colour, false, kGemWorldWidth));
        art.gemsColourBlind[static_cast<size_t>(i)] =
            ArtTools::World(name + "ColourBlind", DrawGem(colour, true, kGemWorldWidth));
        art.requirementGems[static_cast<size_t>(i)] =
            ArtTools::Interface("requirement" + std::string(kNames[i]), DrawGem(colour, false, kGemIconWidth));
        art.requirementGemsColourBlind[static_cast<size_t>(i)] = ArtTools::Interface(
            "requirement" + std::string(kNames[i]) + "ColourBlind", DrawGem(colour, true, kGemIconWidth));
    }
    art.gemSparkle = ArtTools::World("gemSparkle", ArtTools::Map(kSparkle, "gemSparkle"));

    art.fuelCanister =
        ArtTools::World("fuelCanister", ArtTools::Inked(ArtTools::Map(kCanister, "fuelCanister"), C('k')));
    art.fuelIndicator =
        ArtTools::World("fuelIndicator", ArtTools::Inked(ArtTools::Map(kFuelIndicator, "fuelIndicator"), C('k')));

    Picture refill = RigArt::DrawIce(kRefillIce);
    // The three extra pixels each way let the plus stick out past the ice's upper right corner
    // while still overlapping it.
    Picture withPlus(refill.width() + 3, refill.height() + 3);
    PictureDraw::Stamp(withPlus, refill, 0, 0);
    // Arms five pixels long plus a one-pixel margin for their outline, which is drawn before
    // stamping so that it separates the plus from the ice.
    Picture plus(7, 7);
    PictureDraw::FillRect(plus, 1, 3, 5, 1, C('F'));
    PictureDraw::FillRect(plus, 3, 1, 1, 5, C('F'));
    PictureDraw::FillRect(plus, 2, 3, 3, 1, C('W'));
    ArtTools::Outline(plus, C('e'), true);
    PictureDraw::Stamp(withPlus, plus, withPlus.width() - 7, withPlus.height() - 7);
    art.iceRefill = ArtTools::World("iceRefill", withPlus);

    // The lesson asks for "the white and red targets": white rings for the ships, red
    // frames for the ice.
    art.target = ArtTools::World("target", Target(kTargetRadius, 'W', false));
    art.targetIce = ArtTools::World("targetIce", Target(kTargetIceRadius, 'r', true));

    // The ice block with a small "%": the share of ice to deliver.
    Picture ice = RigArt::DrawIce(kRequirementIceWidth);
    // Three extra columns let the sign overhang on the right; the extra row lifts the ice by one,
    // so the sign reaches just below it.
    Picture iceIcon(ice.width() + 3, ice.height() + 1);
    PictureDraw::Stamp(iceIcon, ice, 0, 1);
    // A 3 x 5 character with a pixel of room on each side for its outline.
    Picture percent(5, 7);
    ArtTools::Text3x5(percent, 1, 1, "%", C('W'));
    ArtTools::Outline(percent, C('k'), true);
    PictureDraw::Stamp(iceIcon, percent, iceIcon.width() - 5, 0);
    art.requirementIce = ArtTools::Interface("requirementIce", iceIcon);
    return art;
}

}  // namespace floemark
