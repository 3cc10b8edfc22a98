// Drawing helpers the game's art families share, on top of the engine's PictureDraw:
// pixel maps in the game palette, mirrored half-maps for symmetric craft, polygons,
// stepped (pixel-style) glows, ordered dithering, nearest-neighbour enlarging, and the
// convex hull that asteroid colliders are cut from. Coordinates as in Picture: (0, 0) is
// the bottom-left pixel, pixel (x, y) covers (x, y)-(x + 1, y + 1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assets/Art.h"
#include "engine/core/Math.h"
#include "engine/core/Picture.h"

namespace floemark {

class ArtTools {
public:
    // World pictures are drawn at half resolution and shown with every drawn pixel as a
    // 2 x 2 block at 100 pixels per unit: one "art pixel" is 0.02 world units, chunky
    // enough to read on a phone, and the same size on every ship, rock and pickup.
    static constexpr int kWorldPixel = 2;
    static constexpr float kPixelsPerUnit = 100;
    // A world picture from its half-resolution drawing; the pivot as in Art.
    static Art World(std::string name, const engine::Picture& drawn, engine::Vector2 pivot = {0.5f, 0.5f});
    // An interface picture (1 pixel = 1 canvas unit), with its nine-slice border if any.
    static Art Interface(std::string name, engine::Picture picture, ArtBorder border = {});

    // A pixel map in the game palette; a faulty map gives the magenta 2 x 2 picture.
    static engine::Picture Map(std::string_view text, std::string_view name);
    // The left half of a symmetric picture, mirrored to the right. With `shareMiddle`
    // the half's last column is the middle column and is not repeated (odd width).
    static engine::Picture Symmetric(std::string_view halfText, std::string_view name, bool shareMiddle = false);
    static engine::Picture MirrorX(const engine::Picture& half, bool shareMiddle);
    static engine::Picture FlipX(const engine::Picture& p);
    static engine::Picture FlipY(const engine::Picture& p);
    // Every pixel `factor` times as wide and tall.
    static engine::Picture Enlarge(const engine::Picture& p, int factor);

    // Every pixel whose middle lies inside the polygon (either winding).
    static void FillPolygon(engine::Picture& p, const std::vector<engine::Vector2>& points, engine::Pixel colour);
    static bool Inside(const std::vector<engine::Vector2>& polygon, engine::Vector2 point);
    // Counter-clockwise convex hull (Andrew's monotone chain), collinear points dropped.
    static std::vector<engine::Vector2> ConvexHull(std::vector<engine::Vector2> points);
    static bool IsConvex(const std::vector<engine::Vector2>& polygon);

    // A round glow of `rings` steps: full `alpha` at the middle, falling off by equal
    // steps to nothing at `radius`; pixel art's answer to a soft gradient.
    static void Glow(engine::Picture& p, float cx, float cy, float radius, engine::Pixel colour, int rings);
    // The 4 x 4 ordered-dither threshold at a pixel, 0..1 (exclusive).
    static float Bayer(int x, int y);
    // Clear pixels that touch a visible one get `colour` (a one-pixel outline).
    static void Outline(engine::Picture& p, engine::Pixel colour, bool diagonals = false);
    // The picture one pixel larger all round with an outline of `colour`: shapes that
    // touch the edge are outlined there too.
    static engine::Picture Inked(const engine::Picture& p, engine::Pixel colour, bool diagonals = false);
    // Draws `text` in the tiny 3 x 5 pixel font (digits, %, x, +, -, ?, !).
    static void Text3x5(engine::Picture& p, int x, int y, std::string_view text, engine::Pixel colour);
    static int Text3x5Width(std::string_view text);
    // Sets the alpha of every visible pixel to `alpha` (0..255), keeping the colours.
    static void SetAlpha(engine::Picture& p, uint8_t alpha);
};

}  // namespace floemark
