// Small drawing tools for pictures made by code. Pixel coordinates as in Picture: (0, 0)
// is the bottom-left pixel, and pixel (x, y) covers the square from (x, y) to
// (x + 1, y + 1), so a circle of radius 8 about (8, 8) fills a 16 x 16 picture. Drawing
// replaces pixels (no blending), as pixel art wants; what falls outside is dropped.
#pragma once

#include "engine/core/Picture.h"

namespace engine {

class PictureDraw {
public:
    static void FillRect(Picture& p, int x, int y, int width, int height, Pixel colour);
    // The rectangle's border, `thickness` pixels wide, inside its bounds.
    static void StrokeRect(Picture& p, int x, int y, int width, int height, Pixel colour, int thickness = 1);
    // Every pixel whose middle lies within `radius` of (cx, cy).
    static void FillCircle(Picture& p, float cx, float cy, float radius, Pixel colour);
    // The ring of pixels whose middles lie between radius - thickness and radius.
    static void StrokeCircle(Picture& p, float cx, float cy, float radius, Pixel colour, float thickness = 1);
    // A one-pixel line from pixel (x0, y0) to pixel (x1, y1), both ends included.
    static void Line(Picture& p, int x0, int y0, int x1, int y1, Pixel colour);
    // Colours every clear pixel (alpha 0) that touches a visible one, left, right, above
    // or below (and diagonally when asked): a one-pixel outline around the shapes.
    static void Outline(Picture& p, Pixel colour, bool diagonals = false);
    // Lays `src` over `dst` with its bottom-left at (x, y); clear pixels of `src` leave
    // `dst` as it is.
    static void Stamp(Picture& dst, const Picture& src, int x, int y);
};

}  // namespace engine
