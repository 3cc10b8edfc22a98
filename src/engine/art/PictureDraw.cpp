/*
 * Draws shapes straight into the caller's picture, overwriting what is there. Rectangles go
 * through FillRect, which clips before it loops, and both circle calls go through Ring, which
 * tests pixel middles; lines, outlines and stamps walk their own pixels. Nothing is kept between
 * calls, so the order of calls decides what ends up on top.
 */
#include "engine/art/PictureDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

void PictureDraw::FillRect(Picture& p, int x, int y, int width, int height, Pixel colour) {
    // Clipping both ends, not the size, keeps the visible part in place: x = -2 with width 5 gives
    // columns 0 to 2. A zero or negative size leaves the loops empty.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + width, p.width()), y1 = std::min(y + height, p.height());
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) p.SetPixel(xx, yy, colour);
}

void PictureDraw::StrokeRect(Picture& p, int x, int y, int width, int height, Pixel colour, int thickness) {
    // Half the shorter side, rounded up, is where opposite bars meet: a rectangle 5 wide and at
    // least as tall is full at thickness 3. More could carry a bar outside the bounds.
    thickness = std::max(1, std::min({thickness, (width + 1) / 2, (height + 1) / 2}));
    FillRect(p, x, y, width, thickness, colour);
    FillRect(p, x, y + height - thickness, width, thickness, colour);
    FillRect(p, x, y, thickness, height, colour);
    FillRect(p, x + width - thickness, y, thickness, height, colour);
}

namespace {
// Every pixel of the circle's bounding square whose middle lies at a squared distance
// from the centre in [inner, outer].
void Ring(Picture& p, float cx, float cy, float inner2, float outer2, float radius, Pixel colour) {
    int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
    int x1 = std::min(p.width() - 1, static_cast<int>(std::ceil(cx + radius)));
    int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
    int y1 = std::min(p.height() - 1, static_cast<int>(std::ceil(cy + radius)));
    for (int y = y0; y <= y1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - cy;
        for (int x = x0; x <= x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx;
            float d2 = dx * dx + dy * dy;
            // The inner bound itself is left out. For radius 8 about (8, 8), pixel (0, 7) has d2 =
            // 56.25 + 0.25 = 56.5 and is drawn; the corner (0, 0) has 112.5, above 64, and is not.
            if (d2 <= outer2 && d2 > inner2) p.SetPixel(x, y, colour);
        }
    }
}
}  // namespace

void PictureDraw::FillCircle(Picture& p, float cx, float cy, float radius, Pixel colour) {
    if (radius <= 0) return;
    // An inner bound of 0 would drop a pixel whose middle is exactly the centre, as Ring's test is
    // strict; -1 keeps it.
    Ring(p, cx, cy, -1.0f, radius * radius, radius, colour);
}

void PictureDraw::StrokeCircle(Picture& p, float cx, float cy, float radius, Pixel colour, float thickness) {
    if (radius <= 0 || thickness <= 0) return;
    float inner = std::max(0.0f, radius - thickness);
    Ring(p, cx, cy, inner > 0 ? inner * inner : -1.0f, radius * radius, radius, colour);
}

void PictureDraw::Line(Picture& p, int x0, int y0, int x1, int y1, Pixel colour) {
    // Bresenham: the same pixels whichever end the line is drawn from.
    if (x1 < x0 || (x1 == x0 && y1 < y0)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        p.SetPixel(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Doubling the error keeps the half-pixel choice in whole numbers, and both tests must use
        // this one value although err changes between them. From (0, 0) to (4, 2) the pixels are
        // (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PictureDraw::Outline(Picture& p, Pixel colour, bool diagonals) {
    // Neighbours are looked up in a copy; otherwise each new outline pixel would count as visible
    // and the outline would spread on across the picture.
    const Picture before = p;
    auto visible = [&](int x, int y) { return before.GetPixel(x, y).a > 0; };
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            if (visible(x, y)) continue;
            bool edge = visible(x - 1, y) || visible(x + 1, y) || visible(x, y - 1) || visible(x, y + 1);
            if (!edge && diagonals)
                edge = visible(x - 1, y - 1) || visible(x + 1, y - 1) || visible(x - 1, y + 1) || visible(x + 1, y + 1);
            if (edge) p.SetPixel(x, y, colour);
        }
}

void PictureDraw::Stamp(Picture& dst, const Picture& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy)
        for (int sx = 0; sx < src.width(); ++sx) {
            Pixel px = src.GetPixel(sx, sy);
            // A half-transparent pixel replaces the one below whole, alpha included.
            if (px.a > 0) dst.SetPixel(x + sx, y + sy, px);
        }
}

}  // namespace engine
