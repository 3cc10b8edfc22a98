/*
 * Converts float colours to byte pixels and reads and writes a row-major array, checking x and y
 * separately so that a column past the edge does not land in the next row.
 */
#include "Picture.h"

#include <cmath>

namespace engine {

Pixel Pixel::FromColor(Color c) {
    // Clamps, then rounds to nearest: 0.5 becomes 127.5 and then 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The pixel count uses the clamped members, which must stay declared before pixels_.
Picture::Picture(int width, int height, Pixel fill)
    : width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Pixel Picture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Picture::SetPixel(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = p;
}

}  // namespace engine
