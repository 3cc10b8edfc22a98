/*
 * Draws the frames, buttons, loading doors and small figures of the interface and packs each as a
 * named Art. Build gets a picture from a helper, or draws a simple one in place, and passes it to
 * ArtTools::Interface, with a border width for the frames that have one. Box is the shared base of
 * the panel, title tab, buttons and input field. Picture rows count upwards, so y = 0 is the
 * bottom edge and the lit edges are at high y and low x. Later drawing covers earlier drawing, so
 * the order of calls within a helper matters.
 */
#include "assets/InterfaceArt.h"

#include <cmath>
#include <vector>

#include "assets/ArtTools.h"
#include "assets/GamePalette.h"
#include "engine/art/PictureDraw.h"

namespace floemark {

using engine::Picture;
using engine::PictureDraw;
using engine::Pixel;
using engine::Vector2;

namespace {

// ---- Tunables of the interface frames (canvas units) ----
constexpr int kPanelSize = 24, kPanelBorder = 7;
// Each bordered frame must be larger than twice its border, so that a middle strip is left between
// the corners: here 14 - 2 x 5 = 4 rows, and 2 rows for the gauge's bar.
constexpr int kTitleWidth = 24, kTitleHeight = 14, kTitleBorder = 5;
constexpr int kButtonWidth = 24, kButtonHeight = 16, kButtonBorder = 5;
constexpr int kCoverSize = 12, kCoverBorder = 3, kCoverAlpha = 170;
constexpr int kToggleWidth = 22, kToggleHeight = 12;
constexpr int kFieldWidth = 16, kFieldHeight = 14, kFieldBorder = 4;
constexpr int kGaugeWidth = 24, kGaugeHeight = 12, kGaugeBorder = 4;
constexpr int kBarWidth = 8, kBarHeight = 6, kBarBorder = 2;
constexpr int kBubbleWidth = 20, kBubbleHeight = 18, kBubbleBorder = 7;
// Two halves must cover the canvas, so its height has to be even; an odd one would lose a row to
// the integer division.
constexpr int kDoorHeight = InterfaceArt::kCanvasHeight / 2;
constexpr int kSeamBand = 16;
constexpr int kRivetStep = 16;

Pixel C(char letter) { return GamePalette::Colour(letter); }
// The alpha is narrowed to a byte, so it must lie in 0..255; 256 would wrap round to 0.
Pixel C(char letter, int alpha) { return GamePalette::Colour(letter, static_cast<uint8_t>(alpha)); }

// A box with a one-pixel outline and cut corners, a lit top-left and a shaded
// bottom-right edge of `bevel` pixels.
Picture Box(int w, int h, char face, char light, char shade, char outline, int bevel = 1, int shadeBelow = 0) {
    Picture p(w, h);
    // These two overlapping rectangles reach every edge but miss the four corner pixels, which is
    // what cuts the corners.
    PictureDraw::FillRect(p, 1, 0, w - 2, h, C(outline));
    PictureDraw::FillRect(p, 0, 1, w, h - 2, C(outline));
    PictureDraw::FillRect(p, 1, 1, w - 2, h - 2, C(face));
    // A lip of `shadeBelow` rows under the face gives the box thickness. For a button 16 high with
    // a lip of 3, the lip takes rows 1 to 3, the side bevels rows 4 to 13 and the light row 14,
    // with the outline on 0 and 15.
    if (shadeBelow > 0) PictureDraw::FillRect(p, 1, 1, w - 2, shadeBelow, C(shade));
    PictureDraw::FillRect(p, 1, h - 1 - bevel, w - 2, bevel, C(light));
    PictureDraw::FillRect(p, 1, 1 + shadeBelow, bevel, h - 2 - shadeBelow - bevel, C(light));
    PictureDraw::FillRect(p, w - 1 - bevel, 1 + shadeBelow, bevel, h - 2 - shadeBelow - bevel, C(shade));
    // Without a lip the bottom bevel is drawn last, so it also covers the lower end of the lit
    // left edge.
    if (shadeBelow == 0) PictureDraw::FillRect(p, 1, 1, w - 2, bevel, C(shade));
    return p;
}

Picture Panel() {
    Picture p = Box(kPanelSize, kPanelSize, 'n', 'C', 'N', 'k');
    // An inner rule two pixels in, and corner studs.
    PictureDraw::StrokeRect(p, 3, 3, kPanelSize - 6, kPanelSize - 6, C('N'));
    // The rule spans pixels 3 to 20, so these studs replace its four corners; they have to be set
    // after it. All of this lies inside the 7-pixel border.
    for (int x : {3, kPanelSize - 4})
        for (int y : {3, kPanelSize - 4}) p.SetPixel(x, y, C('i'));
    return p;
}

// Both states have the same outer size, so one can replace the other without the frame moving.
// `light` has no effect when `pressed` is true.
Picture Button(char face, char light, char shade, bool pressed) {
    if (!pressed) return Box(kButtonWidth, kButtonHeight, face, light, shade, 'k', 1, 3);
    // Pressed: the face sits one pixel lower with a thin shadow, as if pushed in.
    Picture p = Box(kButtonWidth, kButtonHeight, face, shade, face, 'k', 1, 1);
    // Rows 13 and 14, just under the top outline, turn dark. Together with the shaded left edge
    // and the lip cut from 3 rows to 1 in the face's own colour, this makes the face look sunk.
    PictureDraw::FillRect(p, 1, kButtonHeight - 3, kButtonWidth - 2, 2, C(shade));
    return p;
}

// A capsule is two end circles joined by a rectangle, drawn once in ink and again one pixel
// smaller in the track colour, which leaves a one-pixel outline. With r = 6 the ends are centred
// on x = 6 and x = 16, and the knob takes the right one when on, the left one when off.
Picture Toggle(bool on) {
    Picture p(kToggleWidth, kToggleHeight);
    const float r = kToggleHeight * 0.5f;
    const char track = on ? 'f' : 'd';
    PictureDraw::FillCircle(p, r, r, r, C('k'));
    PictureDraw::FillCircle(p, kToggleWidth - r, r, r, C('k'));
    PictureDraw::FillRect(p, static_cast<int>(r), 0, kToggleWidth - 2 * static_cast<int>(r), kToggleHeight, C('k'));
    PictureDraw::FillCircle(p, r, r, r - 1, C(track));
    PictureDraw::FillCircle(p, kToggleWidth - r, r, r - 1, C(track));
    PictureDraw::FillRect(p, static_cast<int>(r), 1, kToggleWidth - 2 * static_cast<int>(r), kToggleHeight - 2,
                          C(track));
    const float knob = on ? kToggleWidth - r : r;
    PictureDraw::FillCircle(p, knob, r, r - 2, C(on ? 'W' : 'G'));
    // A 2 x 2 highlight up and left of the knob's middle, then one shaded pixel down and right of
    // it, to agree with the light on the other pieces.
    PictureDraw::FillRect(p, static_cast<int>(knob) - 2, static_cast<int>(r) + 1, 2, 2, C(on ? 'W' : 'w'));
    p.SetPixel(static_cast<int>(knob) + 1, static_cast<int>(r) - 2, C(on ? 'G' : 'g'));
    return p;
}

Picture Bubble() {
    Picture p(kBubbleWidth, kBubbleHeight);
    // Rounded: two pixels cut at each corner.
    PictureDraw::FillRect(p, 2, 0, kBubbleWidth - 4, kBubbleHeight, C('k'));
    // The three ink rectangles make a stepped corner: row 0 starts at x = 2, row 1 at x = 1 and
    // row 2 at x = 0. The two pale rectangles below repeat the step one pixel further in, so the
    // outline stays unbroken.
    PictureDraw::FillRect(p, 0, 2, kBubbleWidth, kBubbleHeight - 4, C('k'));
    PictureDraw::FillRect(p, 1, 1, kBubbleWidth - 2, kBubbleHeight - 2, C('k'));
    PictureDraw::FillRect(p, 2, 1, kBubbleWidth - 4, kBubbleHeight - 2, C('w'));
    PictureDraw::FillRect(p, 1, 2, kBubbleWidth - 2, kBubbleHeight - 4, C('w'));
    PictureDraw::FillRect(p, 2, 1, kBubbleWidth - 4, 1, C('G'));
    PictureDraw::FillRect(p, 2, kBubbleHeight - 2, kBubbleWidth - 4, 1, C('W'));
    return p;
}

Picture Tail() {
    Picture p(12, 9);
    // The point is at the bottom left, (1, 0), and the wide side runs along the top from x = 5 to
    // x = 12.
    const std::vector<Vector2> tri = {{1, 0}, {12, 9}, {5, 9}};
    ArtTools::FillPolygon(p, tri, C('w'));
    Picture out = ArtTools::Inked(p, C('k'));
    // The top edge joins the bubble: no outline there.
    for (int x = 0; x < out.width(); ++x)
        if (out.GetPixel(x, out.height() - 1) == C('k')) out.SetPixel(x, out.height() - 1, C('w'));
    return out;
}

// Four pixels with (x, y) as the lower left one: brightest at the top left, darkest at the bottom
// right.
void Rivet(Picture& p, int x, int y) {
    p.SetPixel(x, y + 1, C('G'));
    p.SetPixel(x + 1, y + 1, C('g'));
    p.SetPixel(x, y, C('g'));
    p.SetPixel(x + 1, y, C('k'));
}

// One half of the loading doors. `seamAtTop` false: the upper half, its seam along the
// bottom edge. The light falls from the top-left on both halves.
Picture Door(bool seamAtTop) {
    const int w = InterfaceArt::kCanvasWidth, h = kDoorHeight;
    Picture p(w, h, C('d'));
    // The hazard band takes the 16 rows next to the seam, and the plates share the rows that are
    // left.
    const int bandY = seamAtTop ? h - kSeamBand : 0;
    const int plateFrom = seamAtTop ? 0 : kSeamBand, plateTo = seamAtTop ? h - kSeamBand : h;
    // Four raised plates with bevels and rivets.
    const int cols = 2, rows = 2, gap = 6;
    // One gap goes on each outer side and one between the plates, hence cols + 1 and rows + 1.
    // Pixels lost to the division stay as bare door metal at the right and top.
    const int plateW = (w - gap * (cols + 1)) / cols, plateH = (plateTo - plateFrom - gap * (rows + 1)) / rows;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const int x = gap + c * (plateW + gap), y = plateFrom + gap + r * (plateH + gap);
            PictureDraw::FillRect(p, x, y, plateW, plateH, C('g'));
            PictureDraw::FillRect(p, x, y + plateH - 2, plateW, 2, C('G'));
            PictureDraw::FillRect(p, x, y, 2, plateH, C('G'));
            PictureDraw::FillRect(p, x, y, plateW, 2, C('N'));
            PictureDraw::FillRect(p, x + plateW - 2, y, 2, plateH - 2, C('N'));
            // A brushed look: faint dithered streaks.
            for (int yy = y + 3; yy < y + plateH - 3; yy += 3)
                for (int xx = x + 3; xx < x + plateW - 3; ++xx)
                    if (ArtTools::Bayer(xx, yy) < 0.12f) p.SetPixel(xx, yy, C('G'));
            // A rivet is two pixels wide and placed by its lower left one, so offsets of 4 from
            // one edge and 6 from the other both leave four pixels of margin.
            for (int xx = x + 5; xx < x + plateW - 5; xx += kRivetStep) {
                Rivet(p, xx, y + 4);
                Rivet(p, xx, y + plateH - 6);
            }
            // Starts one step above the bottom row and stops short of the top row, so the side
            // rivets do not overlap the ones already placed near the corners.
            for (int yy = y + 4 + kRivetStep; yy < y + plateH - 6; yy += kRivetStep) {
                Rivet(p, x + 4, yy);
                Rivet(p, x + plateW - 6, yy);
            }
        }
    // Vent slots on the plates by the seam, and a warning lamp on each.
    const int ventY = seamAtTop ? plateTo - gap - 14 : plateFrom + gap + 10;
    for (int side : {0, 1}) {
        const int x0 = side == 0 ? gap + 10 : w - gap - 10 - 5 * 8;
        for (int v = 0; v < 5; ++v) {
            PictureDraw::FillRect(p, x0 + v * 8, ventY, 5, 3, C('k'));
            PictureDraw::FillRect(p, x0 + v * 8, ventY, 5, 1, C('G'));
        }
        // The lamp sits on the inner side of the vent: the left slots cover x = 16 to 52 with the
        // lamp at 68, the right ones start at w - 56 with the lamp at w - 72.
        const int lampX = side == 0 ? gap + 62 : w - gap - 66;
        PictureDraw::FillCircle(p, static_cast<float>(lampX), ventY + 1.5f, 3, C('k'));
        PictureDraw::FillCircle(p, static_cast<float>(lampX), ventY + 1.5f, 2, C('o'));
        p.SetPixel(lampX - 1, ventY + 2, C('Y'));
    }
    // Hazard stripes along the seam, and the seam itself.
    for (int y = bandY; y < bandY + kSeamBand; ++y)
        for (int x = 0; x < w; ++x) {
            // Adding x and y makes the stripes slant; each is 8 pixels wide along a row, so sums 0
            // to 7 are yellow, 8 to 15 ink, and so on.
            const bool yellow = ((x + y) / 8) % 2 == 0;
            p.SetPixel(x, y, C(yellow ? 'y' : 'k'));
        }
    // Three ink rows on each half give a dark line six pixels thick when the doors meet. The thin
    // navy line after it marks the other side of the band, next to the plates.
    const int edge = seamAtTop ? h - 3 : 0;
    PictureDraw::FillRect(p, 0, edge, w, 3, C('k'));
    PictureDraw::FillRect(p, 0, seamAtTop ? bandY : bandY + kSeamBand - 1, w, 1, C('N'));
    // Half of the hatch wheel that the two halves make together at the seam.
    const float cx = w * 0.5f, cy = seamAtTop ? static_cast<float>(h) : 0.0f;
    // The centre lies on the seam edge itself, so each picture holds half of the wheel. The discs
    // go from large to small because each covers the middle of the one before.
    PictureDraw::FillCircle(p, cx, cy, 38, C('k'));
    PictureDraw::FillCircle(p, cx, cy, 36, C('g'));
    PictureDraw::StrokeCircle(p, cx, cy, 30, C('G'), 3);
    PictureDraw::StrokeCircle(p, cx, cy, 27, C('N'), 1);
    PictureDraw::FillCircle(p, cx, cy, 9, C('d'));
    PictureDraw::FillCircle(p, cx, cy, 6, C('O'));
    for (int k = 1; k < 6; ++k) {
        // Five spokes, 30 degrees apart from 30 to 150; 0 and 180 are left out because they would
        // lie along the seam. The sign turns them downwards on the lower half, where the wheel
        // hangs from the top edge.
        const float a = engine::kPi * static_cast<float>(k) / 6.0f * (seamAtTop ? -1.0f : 1.0f);
        PictureDraw::Line(p, static_cast<int>(cx + 9 * std::cos(a)), static_cast<int>(cy + 9 * std::sin(a)),
                          static_cast<int>(cx + 28 * std::cos(a)), static_cast<int>(cy + 28 * std::sin(a)), C('G'));
    }
    // Bolts round the wheel.
    for (int k = 1; k < 8; ++k) {
        // Seven bolts, 22.5 degrees apart, at radius 33, between the wheel's rim at 30 and the
        // edge of its face at 36.
        const float a = engine::kPi * static_cast<float>(k) / 8.0f * (seamAtTop ? -1.0f : 1.0f);
        Rivet(p, static_cast<int>(cx + 33 * std::cos(a)), static_cast<int>(cy + 33 * std::sin(a)));
    }
    return p;
}

Picture Puff() {
    Picture p(16, 13);
    PictureDraw::FillCircle(p, 5, 5, 4.5f, C('G', 220));
    PictureDraw::FillCircle(p, 10, 6, 5, C('G', 220));
    PictureDraw::FillCircle(p, 7.5f, 8.5f, 4.5f, C('G', 220));
    // The paler circles are smaller and sit higher than the grey ones, so grey is left showing
    // along the underside. Every alpha is below 255, which keeps the puff slightly see-through.
    PictureDraw::FillCircle(p, 5, 6, 3.5f, C('w', 230));
    PictureDraw::FillCircle(p, 10, 7, 4, C('w', 230));
    PictureDraw::FillCircle(p, 7, 9, 3.5f, C('W', 235));
    return p;
}

// The ink outline is part of the map, so Build does not pass this one through Inked.
constexpr const char* kPointer = R"(
pixels
....kkkkk....
....kyyOk....
....kyyOk....
....kyyOk....
....kyyOk....
kkkkkyyOkkkkk
.kYyyyyyyyOk.
..kYyyyyyOk..
...kYyyyOk...
....kYyOk....
.....kyk.....
......k......
)";

Picture DragArrow() {
    Picture p(11, 27);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            // Distance to the nearer end, so one test shapes both heads. The head widens from the
            // tip to all 11 columns at distance 5, and from 6 on only the three-column shaft is
            // left; the shaft also makes the tip itself three pixels wide.
            const int fromEnd = std::min(y, p.height() - 1 - y);
            const int dx = std::abs(x - 5);
            const bool head = fromEnd < 6 && dx <= fromEnd;
            const bool shaft = dx <= 1;
            if (head || shaft) p.SetPixel(x, y, C(x < 5 ? 'Y' : (x == 5 ? 'y' : 'O')));
        }
    return ArtTools::Inked(p, C('k'));
}

// The astronaut, a left half written right-aligned on the middle line: white helmet,
// dark visor with the pilot's face, orange suit.
constexpr const char* kAstronaut = R"(
pixels
          wwwww
       wwwwwwww
     wwwwGGGGGG
    wwwGGGGGGGG
   wwwGGkkkkkkk
  wwwGkkNNNNNNN
  wwGkNNCNNNNNN
 wwGGkNCINNNNNN
 wwGkNNCNNbbbbb
 wwGkNNNNbbbbbb
 wwGkNNNbbbtttt
wwwGkNNbbttttt
wwGGkNNbtkkttt
wwGGkNNbtWkttt
wwGGkNNNtttttt
wwGGkNNNtttttt
 wGGkNNNNttttr
 wGGkNNNNNtttt
 wwGGkNNNNNNtt
  wGGGkkNNNNNN
   wGGGGkkkkkk
    wGGGGGGGGG
   gggggggggggg
  oOgddddddddd
 oOOoggggggggg
oOOOOoowwwwwww
oOOOOOowwwwwww
oOOOOOowwwwCcw
)";

}  // namespace

InterfaceArt InterfaceArt::Build() {
    InterfaceArt art;
    art.panel = ArtTools::Interface("panel", Panel(), ArtBorder::All(kPanelBorder));
    // The title tab is deep blue, so that its light words stand out from it; the buttons'
    // faces are light, for dark words: the sky blue of a button that acts (pressed, it sits
    // lower on the same face), the grey of one that cannot.
    art.titleBar = ArtTools::Interface("titleBar", Box(kTitleWidth, kTitleHeight, 's', 'c', 'N', 'k', 1, 2),
                                       ArtBorder::All(kTitleBorder));
    // The button variants differ only in their letters and the pressed flag, so a change in Button
    // reaches all five.
    art.buttonNormal = ArtTools::Interface("buttonNormal", Button('C', 'i', 'c', false), ArtBorder::All(kButtonBorder));
    art.buttonPressed =
        ArtTools::Interface("buttonPressed", Button('C', 'i', 'c', true), ArtBorder::All(kButtonBorder));
    art.buttonDisabled =
        ArtTools::Interface("buttonDisabled", Button('G', 'w', 'g', false), ArtBorder::All(kButtonBorder));
    art.buttonChosen = ArtTools::Interface("buttonChosen", Button('F', 'W', 'f', false), ArtBorder::All(kButtonBorder));
    art.buttonPlain = ArtTools::Interface("buttonPlain", Button('w', 'W', 'G', false), ArtBorder::All(kButtonBorder));

    // An alpha of 170 out of 255 covers what lies beneath by about two thirds. The picture starts
    // filled, so its corners have to be cleared by hand afterwards.
    Picture cover(kCoverSize, kCoverSize, C('d', kCoverAlpha));
    PictureDraw::StrokeRect(cover, 0, 0, kCoverSize, kCoverSize, C('k', 210));
    cover.SetPixel(0, 0, {0, 0, 0, 0});
    cover.SetPixel(kCoverSize - 1, 0, {0, 0, 0, 0});
    cover.SetPixel(0, kCoverSize - 1, {0, 0, 0, 0});
    cover.SetPixel(kCoverSize - 1, kCoverSize - 1, {0, 0, 0, 0});
    art.lockedCover = ArtTools::Interface("lockedCover", cover, ArtBorder::All(kCoverBorder));

    art.toggleOff = ArtTools::Interface("toggleOff", Toggle(false));
    art.toggleOn = ArtTools::Interface("toggleOn", Toggle(true));

    // The `light` letter is darker than the `shade` letter here, which turns the bevel inside out
    // and makes the field look hollow. The ink row added under the top outline deepens that.
    Picture field = Box(kFieldWidth, kFieldHeight, 'n', 'N', 'g', 'g', 1);
    PictureDraw::FillRect(field, 1, kFieldHeight - 2, kFieldWidth - 2, 1, C('k'));
    art.inputField = ArtTools::Interface("inputField", field, ArtBorder::All(kFieldBorder));

    // Three nested outlines, with nothing drawn inside them: the opening covers rows 3 to 8, six
    // rows, the same as the bar's height.
    Picture gauge(kGaugeWidth, kGaugeHeight);
    PictureDraw::StrokeRect(gauge, 0, 0, kGaugeWidth, kGaugeHeight, C('k'));
    PictureDraw::StrokeRect(gauge, 1, 1, kGaugeWidth - 2, kGaugeHeight - 2, C('G'));
    PictureDraw::FillRect(gauge, 2, 1, kGaugeWidth - 4, 1, C('g'));
    PictureDraw::StrokeRect(gauge, 2, 2, kGaugeWidth - 4, kGaugeHeight - 4, C('k'));
    gauge.SetPixel(0, 0, {0, 0, 0, 0});
    gauge.SetPixel(kGaugeWidth - 1, 0, {0, 0, 0, 0});
    gauge.SetPixel(0, kGaugeHeight - 1, {0, 0, 0, 0});
    gauge.SetPixel(kGaugeWidth - 1, kGaugeHeight - 1, {0, 0, 0, 0});
    art.fuelGaugeFrame = ArtTools::Interface("fuelGaugeFrame", gauge, ArtBorder::All(kGaugeBorder));
    Picture bar(kBarWidth, kBarHeight, C('w'));
    // Only rows differ, never columns, so the bar can be widened without a visible join.
    PictureDraw::FillRect(bar, 0, kBarHeight - 2, kBarWidth, 1, C('W'));
    PictureDraw::FillRect(bar, 0, 0, kBarWidth, 1, C('G'));
    art.fuelGaugeBar = ArtTools::Interface("fuelGaugeBar", bar, ArtBorder::All(kBarBorder));

    art.speechBubble = ArtTools::Interface("speechBubble", Bubble(), ArtBorder::All(kBubbleBorder));
    art.speechTail = ArtTools::Interface("speechTail", Tail());
    // Mirrored first and inked second, so the outline goes round the whole figure and not down its
    // middle line.
    art.astronaut =
        ArtTools::Interface("astronaut", ArtTools::Inked(ArtTools::Symmetric(kAstronaut, "astronaut"), C('k')));

    art.doorTop = ArtTools::Interface("doorTop", Door(false));
    art.doorBottom = ArtTools::Interface("doorBottom", Door(true));
    art.steamPuff = ArtTools::Interface("steamPuff", Puff());
    art.pointerArrow = ArtTools::Interface("pointerArrow", ArtTools::Map(kPointer, "pointerArrow"));
    art.dragArrow = ArtTools::Interface("dragArrow", DragArrow());
    return art;
}

}  // namespace floemark
