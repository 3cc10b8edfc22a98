/*
 * Makes and reshapes the game's pixel pictures in code and wraps the finished ones as Art with
 * their scale, pivot and border. Text drawings go through Map, and half drawings through
 * Symmetric, which pads them, hands them to Map and mirrors the result. Row 0 of a picture is its
 * bottom, and the polygon fill takes a pixel's middle to lie at +0.5. Functions returning a
 * Picture leave their input alone, while those taking a Picture& draw into it. World enlarges what
 * it is given, so details at the drawing's own scale have to be added before it.
 */
#include "assets/ArtTools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "assets/GamePalette.h"
#include "engine/art/PictureDraw.h"
#include "engine/art/PixelMap.h"

namespace floemark {

using engine::Picture;
using engine::Pixel;
using engine::Vector2;

// Each drawn pixel becomes a square of kWorldPixel pixels, and pixelsPerUnit counts those enlarged
// pixels. The pivot is a fraction of the picture, so enlarging does not move it.
Art ArtTools::World(std::string name, const Picture& drawn, Vector2 pivot) {
    Art art;
    art.name = std::move(name);
    art.picture = Enlarge(drawn, kWorldPixel);
    art.pivot = pivot;
    art.pixelsPerUnit = kPixelsPerUnit;
    return art;
}

// The picture keeps its size, with one pixel to a canvas unit, so the border widths are in the
// picture's own pixels. The pivot stays at Art's default, the middle.
Art ArtTools::Interface(std::string name, Picture picture, ArtBorder border) {
    Art art;
    art.name = std::move(name);
    art.picture = std::move(picture);
    art.pixelsPerUnit = 1;
    art.border = border;
    return art;
}

Picture ArtTools::Map(std::string_view text, std::string_view name) {
    return engine::PixelMap::Load(text, &GamePalette::Shared(), name);
}

// The half is the left side, its last column next to the middle. A half 3 wide gives 5 columns
// with shareMiddle, where column 2 is written twice with the same pixel, and 6 without it, where
// columns 2 and 3 are equal.
Picture ArtTools::MirrorX(const Picture& half, bool shareMiddle) {
    const int w = half.width();
    const int out = shareMiddle ? 2 * w - 1 : 2 * w;
    Picture p(out, half.height());
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < w; ++x) {
            Pixel px = half.GetPixel(x, y);
            p.SetPixel(x, y, px);
            p.SetPixel(out - 1 - x, y, px);
        }
    return p;
}

Picture ArtTools::Symmetric(std::string_view halfText, std::string_view name, bool shareMiddle) {
    // The half's rows are written right-aligned on the middle line: each row is padded on
    // the left with clear pixels to the widest row, so a drawing only spells out its
    // pixels from its outer edge inwards.
    std::vector<std::string_view> lines;
    // The <= lets a text ending in a newline yield one last empty line. When no newline is left,
    // start becomes size + 1 and the loop ends.
    for (size_t start = 0; start <= halfText.size();) {
        size_t nl = halfText.find('\n', start);
        if (nl == std::string_view::npos) nl = halfText.size();
        lines.push_back(halfText.substr(start, nl - start));
        start = nl + 1;
    }
    // Returns views into halfText and copies nothing; the carriage return of a Windows line end is
    // trimmed too.
    auto trimmed = [](std::string_view s) {
        size_t a = s.find_first_not_of(" \t\r");
        if (a == std::string_view::npos) return std::string_view{};
        size_t b = s.find_last_not_of(" \t\r");
        return s.substr(a, b - a + 1);
    };
    // rowsFrom equal to the line count means the "pixels" line has not been met. Lines up to and
    // including it do not count towards the widest row and are later copied unchanged; without
    // such a line, nothing is padded.
    size_t rowsFrom = lines.size(), widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view t = trimmed(lines[i]);
        if (rowsFrom == lines.size()) {
            if (t == "pixels") rowsFrom = i + 1;
            continue;
        }
        widest = std::max(widest, t.size());
    }
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view t = trimmed(lines[i]);
        // Blank lines are left out of the padding, which would turn them into full rows of clear
        // pixels. With a widest row of 4, a row "ab" becomes "..ab".
        if (i >= rowsFrom && !t.empty()) {
            // Blanks inside a half-row read as clear pixels, for drawings that breathe.
            text.append(widest - t.size(), '.');
            for (char ch : t) text.push_back(ch == ' ' ? '.' : ch);
        } else {
            text.append(lines[i]);
        }
        text.push_back('\n');
    }
    Picture half = Map(text, name);
    // A 2 x 2 picture whose bottom-left pixel is opaque magenta is returned as it is, so it is not
    // widened by mirroring.
    if (half.width() == 2 && half.height() == 2 && half.GetPixel(0, 0) == Pixel{255, 0, 255, 255}) return half;
    return MirrorX(half, shareMiddle);
}

Picture ArtTools::FlipX(const Picture& p) {
    Picture out(p.width(), p.height());
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) out.SetPixel(p.width() - 1 - x, y, p.GetPixel(x, y));
    return out;
}

Picture ArtTools::FlipY(const Picture& p) {
    Picture out(p.width(), p.height());
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) out.SetPixel(x, p.height() - 1 - y, p.GetPixel(x, y));
    return out;
}

// Integer division repeats each source pixel: with factor 3, output columns 0 to 2 read column 0
// and 3 to 5 read column 1. A factor below 1 counts as 1 and gives a plain copy.
Picture ArtTools::Enlarge(const Picture& p, int factor) {
    factor = std::max(1, factor);
    Picture out(p.width() * factor, p.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.SetPixel(x, y, p.GetPixel(x / factor, y / factor));
    return out;
}

// Counts the edges crossed by a ray from pt towards larger x; an odd count means inside. In the
// square from (0, 0) to (4, 4), the point (1, 2) crosses only the edge at x = 4 and is inside,
// while (5, 2) crosses none.
bool ArtTools::Inside(const std::vector<Vector2>& poly, Vector2 pt) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        // Comparing with > on both ends counts a corner lying exactly at pt.y once for an outline
        // passing through it. It also skips level edges, so the division never has b.y equal to
        // a.y.
        if ((a.y > pt.y) != (b.y > pt.y) && pt.x < (b.x - a.x) * (pt.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Fills row by row: it finds where the outline crosses the row's middle, sorts the crossings and
// paints between pairs. Where an outline overlaps itself, an even number of crossings leaves a
// hole. Fewer than three points draw nothing.
void ArtTools::FillPolygon(Picture& p, const std::vector<Vector2>& points, Pixel colour) {
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y;
    for (Vector2 v : points) {
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Rows are clipped to the picture here and columns in the inner loop, so a polygon may reach
    // past the edges.
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(p.height() - 1, static_cast<int>(std::ceil(maxY)));
    std::vector<float> xs;
    for (int y = y0; y <= y1; ++y) {
        const float cy = static_cast<float>(y) + 0.5f;
        xs.clear();
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 a = points[i], b = points[j];
            if ((a.y > cy) != (b.y > cy)) xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Pixels whose middle x + 0.5 lies in [xs[k], xs[k + 1]).
            const int xa = static_cast<int>(std::ceil(xs[k] - 0.5f));
            // A span from 1.2 to 3.5 gives xa = 1 and xb = 3, painting pixels 1 and 2; pixel 3,
            // whose middle lies exactly on the right end, is left out.
            const int xb = static_cast<int>(std::ceil(xs[k + 1] - 0.5f));
            for (int x = std::max(0, xa); x < std::min(p.width(), xb); ++x) p.SetPixel(x, y, colour);
        }
    }
}

namespace {
// Positive when o, a, b turn left with y upwards, negative when they turn right, 0 when they lie
// on one line. For (0, 0), (1, 0), (1, 1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
}  // namespace

// Sorts the points by x, then y, and walks them forwards for the lower chain and backwards for the
// upper one, dropping the last point while it does not make a left turn. The hull runs
// counter-clockwise from the leftmost point, without points along its straight sides. Fewer than
// three distinct points come back sorted.
std::vector<Vector2> ArtTools::ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Starts from the second-last point, since the last already ends the lower chain. The limit t
    // keeps the upper chain from removing lower chain points.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The backward walk ends by adding the first point again, so the last entry is cut off: a
    // square leaves k at 5 and keeps 4.
    hull.resize(k - 1);
    return hull;
}

// True when all corners turn the same way, whichever way round the points are listed. Corners that
// are nearly straight are skipped, and a shape with no real turn at all is not convex.
bool ArtTools::IsConvex(const std::vector<Vector2>& poly) {
    if (poly.size() < 3) return false;
    int sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        float c = Cross(poly[i], poly[(i + 1) % poly.size()], poly[(i + 2) % poly.size()]);
        if (std::fabs(c) < 1e-9f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return sign != 0;
}

// With radius 8, alpha 200 and 4 rings, the circles have radii 8, 6, 4 and 2 and alphas 50, 100,
// 150 and 200, so the innermost has the colour's full alpha.
void ArtTools::Glow(Picture& p, float cx, float cy, float radius, Pixel colour, int rings) {
    rings = std::max(1, rings);
    const float peak = colour.a;
    for (int r = 0; r < rings; ++r) {
        // Outer rings first, each inner ring replacing the middle with a stronger alpha.
        const float outer = radius * static_cast<float>(rings - r) / static_cast<float>(rings);
        Pixel c = colour;
        c.a = static_cast<uint8_t>(std::lround(peak * static_cast<float>(r + 1) / static_cast<float>(rings)));
        engine::PictureDraw::FillCircle(p, cx, cy, outer, c);
    }
}

// Ordered-dither threshold from a 4 x 4 tile that repeats over the plane. The added 0.5 keeps
// thresholds between 0.03125 and 0.96875, so a level of 0 is below them all and 1 above. At (1, 0)
// it is 8.5 / 16 = 0.53125.
float ArtTools::Bayer(int x, int y) {
    static constexpr std::array<int, 16> m = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    return (static_cast<float>(m[static_cast<size_t>((y & 3) * 4 + (x & 3))]) + 0.5f) / 16.0f;
}

void ArtTools::Outline(Picture& p, Pixel colour, bool diagonals) { engine::PictureDraw::Outline(p, colour, diagonals); }

// Adds a margin of one pixel on every side before outlining, so a shape touching the picture's
// edge has room for its line. A 10 x 8 picture becomes 12 x 10, which shifts pixel positions by
// one.
Picture ArtTools::Inked(const Picture& p, Pixel colour, bool diagonals) {
    Picture framed(p.width() + 2, p.height() + 2);
    engine::PictureDraw::Stamp(framed, p, 1, 1);
    engine::PictureDraw::Outline(framed, colour, diagonals);
    return framed;
}

namespace {
// 3 x 5 glyphs, top row first, one bit per pixel (bit 2 the left column).
struct Glyph {
    char c;
    std::array<uint8_t, 5> rows;
};
// The count must follow the list: too small a count does not compile, and too large a one adds
// blank entries for the zero character.
constexpr std::array<Glyph, 17> kGlyphs = {{
    {'0', {7, 5, 5, 5, 7}},
    {'1', {2, 6, 2, 2, 7}},
    {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 3, 1, 7}},
    {'4', {5, 5, 7, 1, 1}},
    {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}},
    {'7', {7, 1, 1, 2, 2}},
    {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}},
    {'%', {5, 1, 2, 4, 5}},
    {'x', {0, 5, 2, 5, 0}},
    {'+', {0, 2, 7, 2, 0}},
    {'-', {0, 0, 7, 0, 0}},
    {'?', {7, 1, 3, 0, 2}},
    {'!', {2, 2, 2, 0, 2}},
    {' ', {0, 0, 0, 0, 0}},
}};
}  // namespace

// Each character takes 3 columns and a gap of 1, with no gap after the last: 3 characters are 11
// wide. The empty text is handled apart, as the formula would give -1.
int ArtTools::Text3x5Width(std::string_view text) { return text.empty() ? 0 : static_cast<int>(text.size()) * 4 - 1; }

// x and y are the bottom-left of the first character. Glyph rows are stored from the top, so row 0
// lands at y + 4.
void ArtTools::Text3x5(Picture& p, int x, int y, std::string_view text, Pixel colour) {
    for (char ch : text) {
        for (const Glyph& g : kGlyphs) {
            if (g.c != ch) continue;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[static_cast<size_t>(row)] & (4 >> col)) p.SetPixel(x + col, y + 4 - row, colour);
        }
        // Advances for characters without a glyph too, leaving a gap, so the drawn text stays in
        // step with Text3x5Width.
        x += 4;
    }
}

// Clear pixels stay clear, so the shape keeps its outline. Passing 0 clears everything, and a
// later call cannot bring the shape back.
void ArtTools::SetAlpha(Picture& p, uint8_t alpha) {
    for (Pixel& px : p.pixels())
        if (px.a > 0) px.a = alpha;
}

}  // namespace floemark
