// Drawing tools for pictures made by code.
#include <gtest/gtest.h>

#include "engine/art/PictureDraw.h"

using namespace engine;

namespace {

// Draws each shape on a small picture and checks it by counting pixels of one colour and probing
// single positions. A new picture starts clear, so an alpha of 0 means the drawing left that pixel
// alone. The counts catch stray or missing pixels, while the probes pin down where the shape lies.
constexpr Pixel kInk{10, 20, 30, 255};

// Compares whole pixels, alpha included, so a blended edge pixel would not be counted.
int Count(const Picture& p, Pixel px) {
    int n = 0;
    for (const Pixel& q : p.pixels()) n += q == px ? 1 : 0;
    return n;
}

TEST(PictureDraw, CircleFillsItsDiscSymmetrically) {
    Picture p(16, 16);
    PictureDraw::FillCircle(p, 8, 8, 8, kInk);
    // The area is about 201, so roughly 190 to 213 pixels pass.
    EXPECT_NEAR(Count(p, kInk), 3.14159f * 64, 12);
    EXPECT_EQ(p.GetPixel(0, 0).a, 0);
    EXPECT_EQ(p.GetPixel(15, 15).a, 0);
    // Mirroring in x and swapping x with y together imply the vertical mirror and both diagonals
    // too. The centre 8 lies between pixels 7 and 8, hence 15 - x.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(p.GetPixel(x, y), p.GetPixel(15 - x, y));
            EXPECT_EQ(p.GetPixel(x, y), p.GetPixel(y, x));
        }
    EXPECT_EQ(p.GetPixel(0, 7), kInk);  // touches the edges: it fills the picture's width
    EXPECT_EQ(p.GetPixel(15, 8), kInk);

    Picture ring(16, 16);
    PictureDraw::StrokeCircle(ring, 8, 8, 8, kInk);
    EXPECT_EQ(ring.GetPixel(0, 7), kInk);
    EXPECT_EQ(ring.GetPixel(8, 8).a, 0);
}

TEST(PictureDraw, LineHasTheSamePixelsFromEitherEnd) {
    Picture a(8, 8), b(8, 8);
    PictureDraw::Line(a, 0, 1, 7, 4, kInk);
    PictureDraw::Line(b, 7, 4, 0, 1, kInk);
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_EQ(Count(a, kInk), 8);  // one pixel per column for a shallow line
    EXPECT_EQ(a.GetPixel(0, 1), kInk);
    EXPECT_EQ(a.GetPixel(7, 4), kInk);
    Picture d(4, 4);
    PictureDraw::Line(d, 0, 0, 3, 3, kInk);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.GetPixel(i, i), kInk);
    EXPECT_EQ(Count(d, kInk), 4);
}

TEST(PictureDraw, RectanglesClipAtTheEdges) {
    Picture p(4, 4);
    PictureDraw::FillRect(p, -2, 2, 4, 10, kInk);
    EXPECT_EQ(Count(p, kInk), 4);  // x 0..1, y 2..3
    EXPECT_EQ(p.GetPixel(1, 3), kInk);
    Picture s(5, 4);
    PictureDraw::StrokeRect(s, 0, 0, 5, 4, kInk);
    // 20 pixels in all, less the 3 by 2 interior, leaves 14.
    EXPECT_EQ(Count(s, kInk), 14);
    EXPECT_EQ(s.GetPixel(2, 2).a, 0);
}

TEST(PictureDraw, OutlineRingsTheVisiblePixels) {
    constexpr Pixel kEdge{1, 1, 1, 255};
    Picture p(5, 5);
    p.SetPixel(2, 2, kInk);
    // Copied before any outline is drawn, so both modes start from the same single pixel: 4 side
    // neighbours here, 8 with diagonals.
    Picture straight = p;
    PictureDraw::Outline(straight, kEdge);
    EXPECT_EQ(Count(straight, kEdge), 4);
    EXPECT_EQ(straight.GetPixel(2, 3), kEdge);
    EXPECT_EQ(straight.GetPixel(3, 3).a, 0);
    EXPECT_EQ(straight.GetPixel(2, 2), kInk);
    PictureDraw::Outline(p, kEdge, /*diagonals=*/true);
    EXPECT_EQ(Count(p, kEdge), 8);
}

TEST(PictureDraw, StampKeepsWhatIsUnderClearPixels) {
    Picture dst(3, 3, kInk);
    Picture src(2, 2);
    src.SetPixel(1, 1, Pixel{9, 9, 9, 255});
    // The offset puts source (1, 1) on (2, 2); the clear source pixel (0, 0) falls on (1, 1),
    // which keeps its ink.
    PictureDraw::Stamp(dst, src, 1, 1);
    EXPECT_EQ(dst.GetPixel(2, 2), (Pixel{9, 9, 9, 255}));
    EXPECT_EQ(dst.GetPixel(1, 1), kInk);
}

}  // namespace
