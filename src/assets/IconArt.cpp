/*
 * Paints the interface icons, the title and the application icon, with y growing upwards, and
 * hands the finished pictures to Build as named interface art. A drawing function starts from a
 * blank Picture, lays flat shapes from back to front, may let Shade recolour the rim, and in most
 * cases ends in Inked; Warning, Logo and AppIcon settle their own edges instead. Colours are
 * palette letters looked up through C. Nothing is kept between calls, so the order that matters is
 * the order of painting inside one picture.
 */
#include "assets/IconArt.h"

#include <algorithm>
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

// ---- Tunables of the icons (canvas units) ----
constexpr int kCoinSize = 14;
// The booster drawings start from a canvas two units smaller than this, which leaves one unit on
// either side for the ink outline. The coin and the ranks do the same with their sizes.
constexpr int kBoosterSize = 18;
constexpr int kRankSize = 20;
// These are the full size of the canvas: Warning paints its dark edge inside them and adds no
// outline afterwards.
constexpr int kWarningWidth = 27, kWarningHeight = 24;
constexpr int kLogoScale = 3;

Pixel C(char letter) { return GamePalette::Colour(letter); }

// Every icon ends with an ink outline around its shape.
Picture Inked(const Picture& p) { return ArtTools::Inked(p, C('k')); }

// Returns the corners of a star around (cx, cy), ready for FillPolygon. The first corner points
// straight up, and the rest follow counter-clockwise in steps of pi / points, on the outer and the
// inner radius in turn. Five points give ten corners 36 degrees apart. The turn is in radians and
// rotates the whole star.
std::vector<Vector2> Star(float cx, float cy, float outer, float inner, int points, float turn = 0) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = engine::kPi * 0.5f + turn + static_cast<float>(i) * engine::kPi / points;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

// Lights the upper-left part of a shape in one colour and shades the lower-right in another.
void Shade(Picture& p, char light, char shade) {
    const float cx = p.width() * 0.5f, cy = p.height() * 0.5f;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            // Clear pixels are skipped, so the silhouette stays as it was drawn.
            if (p.GetPixel(x, y).a == 0) continue;
            // Measured from the centre of the pixel, dy - dx is large towards the upper left and
            // small towards the lower right. In the 12 x 12 coin the pixel (0, 6) has dx -5.5 and
            // dy 0.5, so its 6 passes the light test; (11, 5) gives -6 and takes the shade.
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // Only alpha is tested, so colours already written in this pass do not disturb later
            // pixels. Along the border these reads ask for coordinates outside the picture, such
            // as x = -1, which GetPixel has to accept.
            const bool edgeLit = p.GetPixel(x - 1, y).a == 0 || p.GetPixel(x, y + 1).a == 0;
            const bool edgeDark = p.GetPixel(x + 1, y).a == 0 || p.GetPixel(x, y - 1).a == 0;
            // Between -2 and 2 both tests can succeed, for example where the shape is one pixel
            // thin, and then the light wins because it is asked first.
            if (edgeLit && dy - dx > -2) p.SetPixel(x, y, C(light));
            else if (edgeDark && dy - dx < 2) p.SetPixel(x, y, C(shade));
        }
}

Picture Coin() {
    Picture p(kCoinSize - 2, kCoinSize - 2);
    const float m = (kCoinSize - 2) * 0.5f;
    PictureDraw::FillCircle(p, m, m, m, C('O'));
    PictureDraw::FillCircle(p, m, m, m - 1.5f, C('y'));
    ArtTools::FillPolygon(p, Star(m, m, m * 0.62f, m * 0.28f, 5), C('O'));
    // This reaches only pixels next to a clear one, so the star in the middle keeps its colour.
    Shade(p, 'Y', 'o');
    return Inked(p);
}

Picture ShieldIcon() {
    const int s = kBoosterSize - 2;
    Picture p(s, s);
    const float w = static_cast<float>(s);
    const std::vector<Vector2> shape = {{1, w - 1}, {w - 1, w - 1}, {w - 1, w * 0.45f}, {w * 0.5f, 0}, {1, w * 0.45f}};
    ArtTools::FillPolygon(p, shape, C('c'));
    // The left half of the same outline, laid over the whole, makes two faces that meet in a ridge
    // at the middle.
    const std::vector<Vector2> lit = {{1, w - 1}, {w * 0.5f, w - 1}, {w * 0.5f, 0}, {1, w * 0.45f}};
    ArtTools::FillPolygon(p, lit, C('C'));
    Shade(p, 'I', 's');
    // With s = 16 the upright covers x 7..8 and y 4..11, and the bar below covers x 4..11 and y
    // 9..10, so the cross has its bar above the middle.
    PictureDraw::FillRect(p, s / 2 - 1, s / 4, 2, s / 2, C('W'));
    PictureDraw::FillRect(p, s / 2 - 4, s * 5 / 8 - 1, 8, 2, C('W'));
    return Inked(p);
}

Picture ExplodeIcon() {
    const int s = kBoosterSize - 2;
    Picture p(s, s);
    const float m = s * 0.5f;
    ArtTools::FillPolygon(p, Star(m, m, m, m * 0.55f, 8, 0.2f), C('o'));
    // Both stars need the same turn. The bright tips reach 5.6 units from the centre while the
    // notches of the outer star lie at 4.4, so a different turn could push the tips out of the
    // darker shape.
    ArtTools::FillPolygon(p, Star(m, m, m * 0.7f, m * 0.38f, 8, 0.2f), C('y'));
    PictureDraw::FillCircle(p, m, m, m * 0.28f, C('W'));
    return Inked(p);
}

Picture MaterializeIcon() {
    const int s = kBoosterSize - 2;
    Picture p(s, s);
    const int m = s / 2;
    // A six-armed crystal with short side twigs.
    for (int k = 0; k < 3; ++k) {
        // A line through the centre makes two opposite arms, so the three angles 90, 150 and 210
        // degrees are enough for six. For k = 0 the offsets round to dx = 0 and dy = 7, a line
        // from (8, 1) to (8, 15).
        const float a = static_cast<float>(k) * engine::kPi / 3 + engine::kPi / 2;
        const int dx = static_cast<int>(std::lround((m - 1) * std::cos(a))),
                  dy = static_cast<int>(std::lround((m - 1) * std::sin(a)));
        PictureDraw::Line(p, m - dx, m - dy, m + dx, m + dy, C('i'));
        // The second line, one pixel to the right, thickens the arm and gives it a side of another
        // colour.
        PictureDraw::Line(p, m - dx + 1, m - dy, m + dx + 1, m + dy, C('C'));
    }
    PictureDraw::FillRect(p, m - 2, m - 2, 4, 4, C('I'));
    PictureDraw::FillRect(p, m - 1, m - 1, 2, 2, C('W'));
    p.SetPixel(2, s - 3, C('W'));
    p.SetPixel(s - 3, 2, C('W'));
    return Inked(p);
}

Picture FuelIcon() {
    const int s = kBoosterSize - 2;
    Picture p(s, s);
    const float m = s * 0.5f;
    PictureDraw::FillCircle(p, m, s * 0.36f, s * 0.36f, C('O'));
    // The base of the tip lies at y 6.7, just above the centre of the circle and a little narrower
    // than the circle is there, so the two shapes join into one drop without a gap.
    const std::vector<Vector2> tip = {
        {m - s * 0.34f, s * 0.42f}, {m, static_cast<float>(s)}, {m + s * 0.34f, s * 0.42f}};
    ArtTools::FillPolygon(p, tip, C('O'));
    Shade(p, 'y', 'o');
    PictureDraw::FillRect(p, static_cast<int>(m) - 4, s / 4, 2, 4, C('Y'));
    return Inked(p);
}

Picture Lock() {
    Picture p(10, 12);
    PictureDraw::StrokeCircle(p, 5, 7, 4, C('G'), 1.6f);
    // The body covers the lower part of the ring, and what is left above it reads as the shackle.
    // In the other order the ring would cross the body.
    PictureDraw::FillRect(p, 0, 0, 10, 7, C('O'));
    PictureDraw::FillRect(p, 0, 6, 10, 1, C('y'));
    PictureDraw::FillRect(p, 0, 0, 10, 1, C('o'));
    PictureDraw::FillRect(p, 4, 2, 2, 3, C('k'));
    p.SetPixel(0, 6, {0, 0, 0, 0});
    // Above the body the outermost columns, 0 and 9, are cleared, which keeps the shackle narrower
    // than the body.
    for (int x = 0; x < 10; ++x)
        for (int y = 7; y < 12; ++y)
            if (p.GetPixel(x, y).a > 0 && (x < 1 || x > 8)) p.SetPixel(x, y, {0, 0, 0, 0});
    return Inked(p);
}

// ---- Ranks: a badge with one to three chevrons in bronze, silver and gold, then a
// star, a medal and the crown ----
struct Metal {
    // Palette letters of one metal: rim colours the outer shield, face the inner one, light the
    // top row of the face and mark the chevrons.
    char rim, face, light, mark;
};
constexpr Metal kBronze{'u', 'b', 'B', 't'}, kSilver{'d', 'g', 'G', 'w'}, kGold{'o', 'O', 'y', 'Y'};

Picture Badge(const Metal& metal, int chevrons) {
    const int s = kRankSize - 2;
    Picture p(s, s);
    const float w = static_cast<float>(s);
    const std::vector<Vector2> shape = {{2, w}, {w - 2, w}, {w - 2, w * 0.38f}, {w * 0.5f, 0}, {2, w * 0.38f}};
    ArtTools::FillPolygon(p, shape, C(metal.rim));
    const std::vector<Vector2> inner = {{4, w - 2}, {w - 4, w - 2}, {w - 4, w * 0.42f}, {w * 0.5f, 3}, {4, w * 0.42f}};
    ArtTools::FillPolygon(p, inner, C(metal.face));
    PictureDraw::FillRect(p, 4, s - 3, s - 8, 1, C(metal.light));
    for (int c = 0; c < chevrons; ++c) {
        // With s = 18 the chevrons hang from top = 13, 9 and 5, so the first is the highest and
        // further ones are added below it.
        const int top = s - 5 - c * 4;
        for (int dx = 0; dx <= 5; ++dx) {
            // Halving dx in whole numbers lowers the arm one row for every two columns: dx 0 and 1
            // lie on top - 1, dx 4 and 5 on top - 3. The arms mirror about the line between
            // columns 8 and 9, as an even width has no middle column, and the second pair of
            // writes makes the stroke two rows thick.
            p.SetPixel(s / 2 - 1 - dx, top - dx / 2 - 1, C(metal.mark));
            p.SetPixel(s / 2 + dx, top - dx / 2 - 1, C(metal.mark));
            p.SetPixel(s / 2 - 1 - dx, top - dx / 2 - 2, C(metal.mark));
            p.SetPixel(s / 2 + dx, top - dx / 2 - 2, C(metal.mark));
        }
    }
    return Inked(p);
}

Picture Unranked() {
    const int s = kRankSize - 2;
    Picture p(s, s);
    const float m = s * 0.5f;
    PictureDraw::FillCircle(p, m, m, m - 1, C('d'));
    PictureDraw::StrokeCircle(p, m, m, m - 1, C('g'), 1.5f);
    PictureDraw::FillRect(p, s / 2 - 4, s / 2 - 1, 8, 2, C('G'));
    return Inked(p);
}

Picture StarRank() {
    const int s = kRankSize - 2;
    Picture p(s, s);
    const float m = s * 0.5f;
    // The centre sits half a unit low, so with m = 9 the upper tip ends at 17.5, inside the 18
    // rows.
    ArtTools::FillPolygon(p, Star(m, m - 0.5f, m, m * 0.45f, 5), C('O'));
    ArtTools::FillPolygon(p, Star(m, m - 0.5f, m * 0.62f, m * 0.28f, 5), C('y'));
    Shade(p, 'Y', 'o');
    return Inked(p);
}

Picture Medal() {
    const int s = kRankSize - 2;
    Picture p(s, s);
    // Ribbon.
    ArtTools::FillPolygon(p, {{3, static_cast<float>(s)}, {8, static_cast<float>(s)}, {11, 8}, {7, 8}}, C('c'));
    // Both bands narrow to the same foot, x 7..11 at y 8, and this one passes in front because it
    // is painted second.
    ArtTools::FillPolygon(p,
                          {{static_cast<float>(s) - 3, static_cast<float>(s)},
                           {static_cast<float>(s) - 8, static_cast<float>(s)},
                           {7, 8},
                           {11, 8}},
                          C('r'));
    const float m = s * 0.5f;
    // The disc reaches from y 0 to y 13 and hides the foot of the ribbon, so it has to come after
    // the bands.
    PictureDraw::FillCircle(p, m, 6.5f, 6.5f, C('O'));
    PictureDraw::FillCircle(p, m, 6.5f, 5, C('y'));
    ArtTools::FillPolygon(p, Star(m, 6.5f, 3.8f, 1.7f, 5), C('O'));
    p.SetPixel(static_cast<int>(m) - 3, 9, C('Y'));
    return Inked(p);
}

Picture Crown() {
    const int s = kRankSize - 2;
    Picture p(s, s);
    const float w = static_cast<float>(s);
    // Three points rise to 15, 17 and 15, with notches at 9 between them.
    const std::vector<Vector2> crown = {{1, 3},         {w - 1, 3},     {w - 1, 15}, {w * 0.75f, 9},
                                        {w * 0.5f, 17}, {w * 0.25f, 9}, {1, 15}};
    ArtTools::FillPolygon(p, crown, C('y'));
    PictureDraw::FillRect(p, 1, 2, s - 2, 4, C('O'));
    PictureDraw::FillRect(p, 1, 5, s - 2, 1, C('Y'));
    p.SetPixel(s / 4, 3, C('r'));
    // The middle gem takes two pixels, 8 and 9, to stay centred in the even width; the side gems
    // at 4 and 13 mirror each other.
    p.SetPixel(s / 2, 3, C('c'));
    p.SetPixel(s / 2 - 1, 3, C('c'));
    p.SetPixel(s - 1 - s / 4, 3, C('f'));
    PictureDraw::FillRect(p, 0, 14, 2, 2, C('Y'));
    PictureDraw::FillRect(p, s - 2, 14, 2, 2, C('Y'));
    PictureDraw::FillRect(p, s / 2 - 1, 16, 2, 2, C('Y'));
    Shade(p, 'Y', 'o');
    return Inked(p);
}

// Maps a rank to its picture. Ranks 1 to 9 go through the metals in threes, and the remainder is
// the number of chevrons: rank 5 is silver with 5 - 3 = 2, rank 9 is gold with three. Anything
// above 11 gets the crown.
Picture Rank(int i) {
    if (i == 0) return Unranked();
    if (i <= 3) return Badge(kBronze, i);
    if (i <= 6) return Badge(kSilver, i - 3);
    if (i <= 9) return Badge(kGold, i - 6);
    if (i == 10) return StarRank();
    if (i == 11) return Medal();
    return Crown();
}

Picture Warning(int type) {
    Picture p(kWarningWidth, kWarningHeight);
    const float w = static_cast<float>(kWarningWidth), h = static_cast<float>(kWarningHeight);
    ArtTools::FillPolygon(p, {{0, 0}, {w, 0}, {w * 0.5f, h}}, C('k'));
    // The smaller triangle leaves the dark one showing as an outline: 1.5 units along the base,
    // 2.5 at the lower corners and 3.5 at the tip, which points up.
    ArtTools::FillPolygon(p, {{2.5f, 1.5f}, {w - 2.5f, 1.5f}, {w * 0.5f, h - 3.5f}}, C('y'));
    PictureDraw::FillRect(p, 3, 2, kWarningWidth - 6, 1, C('O'));
    // The rocks that are coming.
    auto rock = [&](float x, float y, float r) {
        PictureDraw::FillCircle(p, x, y, r, C('k'));
        // Rocks of radius 1.5 or less stay plain; larger ones get one lighter pixel towards the
        // upper left.
        if (r > 1.5f) p.SetPixel(static_cast<int>(x - r * 0.4f), static_cast<int>(y + r * 0.3f), C('d'));
    };
    const float m = w * 0.5f;
    // The picture follows the wave type: five small rocks for 0, two middle ones for 1, and one
    // big rock for any other value.
    if (type == 0) {
        rock(m - 4, 5, 1.6f);
        rock(m + 3, 4.5f, 1.6f);
        rock(m, 9, 1.6f);
        rock(m - 3, 13, 1.4f);
        rock(m + 4, 10, 1.4f);
    } else if (type == 1) {
        rock(m - 3.5f, 6, 3);
        rock(m + 3.5f, 10.5f, 3);
    } else {
        rock(m, 8, 5.5f);
    }
    return p;
}

Picture RecordMark() {
    Picture p(16, 16);
    ArtTools::FillPolygon(p, Star(8, 7.5f, 8, 3.6f, 5), C('y'));
    ArtTools::FillPolygon(p, Star(8, 7.5f, 4.5f, 2, 5), C('Y'));
    Shade(p, 'W', 'O');
    p.SetPixel(7, 9, C('W'));
    return Inked(p);
}

Picture GiftBox() {
    Picture p(20, 19);
    PictureDraw::FillRect(p, 2, 0, 16, 11, C('r'));
    PictureDraw::FillRect(p, 2, 0, 3, 11, C('R'));
    PictureDraw::FillRect(p, 15, 0, 3, 11, C('m'));
    // The lid is 20 wide over a box of 16, so it overhangs by two on both sides. The ribbon comes
    // after both and runs over them in one piece.
    PictureDraw::FillRect(p, 0, 11, 20, 4, C('R'));
    PictureDraw::FillRect(p, 0, 11, 20, 1, C('r'));
    PictureDraw::FillRect(p, 8, 0, 4, 15, C('y'));
    PictureDraw::FillRect(p, 11, 0, 1, 15, C('O'));
    // The bow.
    PictureDraw::StrokeCircle(p, 6, 16.5f, 2.5f, C('y'), 1.3f);
    PictureDraw::StrokeCircle(p, 14, 16.5f, 2.5f, C('y'), 1.3f);
    PictureDraw::FillRect(p, 9, 15, 2, 2, C('O'));
    return Inked(p);
}

Picture DoubleReward() {
    Picture p(24, 15);
    // Two overlapping rectangles, one narrower and one lower, leave just the four corner pixels
    // clear.
    PictureDraw::FillRect(p, 1, 0, 22, 15, C('q'));
    PictureDraw::FillRect(p, 0, 1, 24, 13, C('q'));
    PictureDraw::FillRect(p, 1, 13, 22, 1, C('R'));
    PictureDraw::FillRect(p, 1, 1, 22, 1, C('p'));
    Picture text(ArtTools::Text3x5Width("x2"), 5);
    ArtTools::Text3x5(text, 0, 0, "x2", C('W'));
    Picture big = ArtTools::Enlarge(text, 2);
    // The enlarged text is ten rows high and fills rows 3 to 12, between the edge lines on rows 1
    // and 13.
    PictureDraw::Stamp(p, big, (24 - big.width()) / 2, 3);
    return Inked(p);
}

// ---- The title: FLOEMARK in 5 x 7 letters, shown three times as large, frosted ----
constexpr const char* kLetters[8] = {
    "XXXXX\nX....\nX....\nXXXX.\nX....\nX....\nX....",  // F
    "X....\nX....\nX....\nX....\nX....\nX....\nXXXXX",  // L
    ".XXX.\nX...X\nX...X\nX...X\nX...X\nX...X\n.XXX.",  // O
    "XXXXX\nX....\nX....\nXXXX.\nX....\nX....\nXXXXX",  // E
    "X...X\nXX.XX\nX.X.X\nX.X.X\nX...X\nX...X\nX...X",  // M
    ".XXX.\nX...X\nX...X\nXXXXX\nX...X\nX...X\nX...X",  // A
    "XXXX.\nX...X\nX...X\nXXXX.\nX.X..\nX..X.\nX...X",  // R
    "X...X\nX..X.\nX.X..\nXX...\nX.X..\nX..X.\nX...X",  // K
};

Picture Logo() {
    const int letterW = 5, letterH = 7, gap = 1;
    // Eight cells of six columns less the last gap make 47 x 7, which grows to 141 x 21 when
    // enlarged.
    Picture small(8 * (letterW + gap) - gap, letterH);
    for (int l = 0; l < 8; ++l) {
        // The seven rows of a glyph are parted by line breaks, hence the stride of letterW + 1:
        // row 2, column 3 is character 15. The text runs downwards while y runs upwards, so row 0
        // lands on y = 6.
        const std::string_view glyph = kLetters[l];
        for (int row = 0; row < letterH; ++row)
            for (int col = 0; col < letterW; ++col)
                if (glyph[static_cast<size_t>(row * (letterW + 1) + col)] == 'X')
                    small.SetPixel(l * (letterW + gap) + col, letterH - 1 - row, C('i'));
    }
    Picture big = ArtTools::Enlarge(small, kLogoScale);
    // Ice from light at the top to deep blue at the foot, with frost on every top edge.
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            if (big.GetPixel(x, y).a == 0) continue;
            const float t = static_cast<float>(y) / big.height();
            // With 21 rows, y = 15 gives t = 0.71 and the topmost band, y = 9 gives 0.43 and the
            // second, y = 8 the third, and y = 3, at 0.14, the lowest.
            char c = t > 0.7f ? 'I' : t > 0.4f ? 'i' : t > 0.18f ? 'C' : 'c';
            // An open pixel above beats an open pixel to the right, so a corner gets the frost and
            // not the darker side.
            if (big.GetPixel(x, y + 1).a == 0) c = 'W';
            else if (big.GetPixel(x + 1, y).a == 0 && t < 0.7f) c = 'c';
            big.SetPixel(x, y, C(c));
        }
    // A deep blue drop shadow, then the ink outline round both.
    Picture out(big.width() + 4, big.height() + 5);
    Picture shadow = big;
    for (Pixel& px : shadow.pixels())
        if (px.a) px = C('s');
    // The shadow lies one pixel right of the letters and two below. Together they leave at least
    // one free pixel on all four sides, which Outline needs because it draws into this same
    // picture.
    PictureDraw::Stamp(out, shadow, 3, 1);
    PictureDraw::Stamp(out, big, 2, 3);
    ArtTools::Outline(out, C('k'));
    return out;
}

Picture Gear() {
    Picture p(16, 16);
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * engine::kPi / 4;
        PictureDraw::FillCircle(p, 8 + 6 * std::cos(a), 8 + 6 * std::sin(a), 1.8f, C('G'));
    }
    PictureDraw::FillCircle(p, 8, 8, 5.8f, C('G'));
    // Shading comes before the hole is cut; afterwards the rim of the hole would count as an edge
    // and be lit and shaded too.
    Shade(p, 'w', 'g');
    PictureDraw::FillCircle(p, 8, 8, 2.3f, {0, 0, 0, 0});
    return Inked(p);
}

Picture Trophy() {
    Picture p(16, 16);
    PictureDraw::FillRect(p, 3, 15, 10, 1, C('Y'));
    PictureDraw::FillRect(p, 3, 8, 10, 7, C('y'));
    // The disc reaches down to y 3.5 and gives the straight-sided cup a round bottom that meets
    // the stem.
    PictureDraw::FillCircle(p, 8, 8.5f, 5, C('y'));
    PictureDraw::StrokeCircle(p, 2.5f, 11, 2.5f, C('O'), 1.2f);
    PictureDraw::StrokeCircle(p, 13.5f, 11, 2.5f, C('O'), 1.2f);
    PictureDraw::FillRect(p, 7, 2, 2, 3, C('O'));
    PictureDraw::FillRect(p, 4, 0, 8, 2, C('o'));
    PictureDraw::FillRect(p, 5, 2, 6, 1, C('O'));
    PictureDraw::FillRect(p, 5, 9, 2, 5, C('Y'));
    PictureDraw::FillRect(p, 11, 6, 1, 8, C('O'));
    return Inked(p);
}

Picture PlayIcon() {
    Picture p(14, 16);
    ArtTools::FillPolygon(p, {{1, 0}, {14, 8}, {1, 16}}, C('F'));
    // The lower half is painted again in the second colour, so the triangle looks lit from above.
    ArtTools::FillPolygon(p, {{1, 0}, {14, 8}, {1, 8}}, C('f'));
    PictureDraw::Line(p, 2, 13, 2, 3, C('W'));
    return Inked(p);
}

Picture AppIcon() {
    // Drawn at half size (64 x 64) and doubled, like the world pictures.
    const int s = IconArt::kAppIconSize / 2;
    Picture p(s, s);
    // The three rectangles together round the square: five pixels stay clear in each corner, three
    // along either side with the corner pixel shared.
    PictureDraw::FillRect(p, 3, 0, s - 6, s, C('n'));
    PictureDraw::FillRect(p, 0, 3, s, s - 6, C('n'));
    PictureDraw::FillRect(p, 1, 1, s - 2, s - 2, C('n'));
    // A faint glow of nebula across the upper sky.
    for (int y = s / 2; y < s - 2; ++y)
        for (int x = 2; x < s - 2; ++x)
            if (ArtTools::Bayer(x, y) < static_cast<float>(y - s / 2) / s) p.SetPixel(x, y, C('N'));
    // The colour follows from x alone: 57, 12, 33 and 6 divide by three and take the first letter,
    // the other stars the second.
    for (auto [x, y] : {std::pair{8, 54}, {20, 58}, {47, 50}, {57, 41}, {12, 40}, {33, 60}, {52, 10}, {6, 12}, {28, 6}})
        p.SetPixel(x, y, C(x % 3 == 0 ? 'i' : 'W'));
    // The tether, two ships and the ice hanging between them.
    const Picture ship = RigArt::DrawShip(0), ice = RigArt::DrawIce(22);
    const int leftY = 30, rightY = 18;
    const int ax = ship.width() / 2, ay = leftY + ship.height() / 2;
    const int bx = s - ship.width() / 2, by = rightY + ship.height() / 2;
    // The tether runs between the centres of the two ships and is painted before them, so they
    // cover its ends.
    PictureDraw::Line(p, ax, ay, bx, by, C('G'));
    PictureDraw::Line(p, ax, ay + 1, bx, by + 1, C('g'));
    PictureDraw::Stamp(p, ship, 0, leftY);
    PictureDraw::Stamp(p, ship, s - ship.width(), rightY);
    // The ice is centred on the midpoint of the tether, and follows if a ship is moved.
    PictureDraw::Stamp(p, ice, (ax + bx) / 2 - ice.width() / 2, (ay + by) / 2 - ice.height() / 2);
    Picture big = ArtTools::Enlarge(p, 2);
    return big;
}

}  // namespace

IconArt IconArt::Build() {
    IconArt art;
    art.coin = ArtTools::Interface("coin", Coin());
    const char* boosterNames[kBoosters] = {"boosterShield", "boosterExplode", "boosterMaterialize", "boosterFuel"};
    // The pictures stand in the same order as the names above and the list beside kBoosters; the
    // loop pairs them by index alone.
    const Picture boosters[kBoosters] = {ShieldIcon(), ExplodeIcon(), MaterializeIcon(), FuelIcon()};
    for (int i = 0; i < kBoosters; ++i)
        art.boosters[static_cast<size_t>(i)] = ArtTools::Interface(boosterNames[i], boosters[i]);
    art.lock = ArtTools::Interface("lock", Lock());
    for (int i = 0; i < kRanks; ++i)
        art.ranks[static_cast<size_t>(i)] = ArtTools::Interface("rank" + std::to_string(i), Rank(i));
    for (int i = 0; i < kWaveWarnings; ++i)
        art.waveWarnings[static_cast<size_t>(i)] = ArtTools::Interface("waveWarning" + std::to_string(i), Warning(i));
    art.recordMark = ArtTools::Interface("recordMark", RecordMark());
    art.giftBox = ArtTools::Interface("giftBox", GiftBox());
    art.doubleReward = ArtTools::Interface("doubleReward", DoubleReward());
    art.logo = ArtTools::Interface("logo", Logo());
    art.gear = ArtTools::Interface("gear", Gear());
    art.leaderboard = ArtTools::Interface("leaderboard", Trophy());
    // This is the same ship drawing that AppIcon stamps twice.
    art.spaceship = ArtTools::Interface("spaceship", RigArt::DrawShip(0));
    art.play = ArtTools::Interface("play", PlayIcon());
    art.appIcon = ArtTools::Interface("appIcon", AppIcon());
    return art;
}

}  // namespace floemark
