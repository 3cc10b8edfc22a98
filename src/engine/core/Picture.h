// A picture in memory: RGBA pixels, row 0 at the bottom (as textures are addressed in the
// world, y up). Made by code (planets, pixel maps) and turned into textures by the
// renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "Math.h"

namespace engine {

struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Pixel&) const = default;
    static Pixel FromColor(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, Pixel fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // (x, y) with y = 0 the bottom row. Out-of-range reads give a clear pixel; writes
    // outside are ignored.
    Pixel GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Pixel p);
    Color GetColor(int x, int y) const { return GetPixel(x, y).ToColor(); }
    void SetColor(int x, int y, Color c) { SetPixel(x, y, Pixel::FromColor(c)); }

    const std::vector<Pixel>& pixels() const { return pixels_; }
    std::vector<Pixel>& pixels() { return pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;  // row-major, bottom row first
};

}  // namespace engine
