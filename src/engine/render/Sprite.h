// A rectangle of a texture to draw: its area in the picture (pixels, y up), its pivot
// (0..1 over the area; the point that sits on the object's position), how many pixels make
// one world unit, and an optional border for nine-slice interface images.
#pragma once

#include <memory>

#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// Border widths in pixels, kept unstretched when an image is drawn sliced.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    static constexpr float kDefaultPixelsPerUnit = 100;

    Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, SpriteBorder border);

    // A sprite cut from `texture`; `rect` in picture pixels, clamped to the picture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit, SpriteBorder border = {});
    // The whole of a texture or a picture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = kDefaultPixelsPerUnit);
    static std::shared_ptr<Sprite> FromPicture(Picture picture, Vector2 pivot = {0.5f, 0.5f},
                                               float pixelsPerUnit = kDefaultPixelsPerUnit);
    // A picture kept elsewhere (the art catalogue's), shared rather than copied.
    static std::shared_ptr<Sprite> FromShared(std::shared_ptr<const Picture> picture, Vector2 pivot = {0.5f, 0.5f},
                                              float pixelsPerUnit = kDefaultPixelsPerUnit);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const SpriteBorder& border() const { return border_; }

    // Size in world units.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // The area it covers around its object's origin, in world units.
    Rect bounds() const;

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    SpriteBorder border_;
};

}  // namespace engine
