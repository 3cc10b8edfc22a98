/*
 * Builds sprites so that their area lies within the texture and their scale is usable. The
 * factories all end in the Create that takes a rectangle, which does the clamping; the constructor
 * itself doesn't clamp.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

// A scale that isn't positive falls back to the default, so size() never divides by zero, and a
// null texture becomes an empty one.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit, SpriteBorder border)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      border_(border) {
    if (!texture_) texture_ = Texture::FromPicture(Picture());
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    float w = texture ? static_cast<float>(texture->width()) : 0,
          h = texture ? static_cast<float>(texture->height()) : 0;
    float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
    // The far edge is clamped from the near one, so the width can't be negative. On a
    // 64-pixel-wide texture, x 50 with width 30 keeps 14.
    float x1 = std::clamp(rect.xMax(), x0, w), y1 = std::clamp(rect.yMax(), y0, h);
    return std::make_shared<Sprite>(std::move(texture), Rect{x0, y0, x1 - x0, y1 - y0}, pivot, pixelsPerUnit, border);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 pivot, float pixelsPerUnit) {
    // Measured before the texture is moved away below.
    Rect all{0, 0, texture ? static_cast<float>(texture->width()) : 0,
             texture ? static_cast<float>(texture->height()) : 0};
    return Create(std::move(texture), all, pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromPicture(Picture picture, Vector2 pivot, float pixelsPerUnit) {
    return Create(Texture::FromPicture(std::move(picture)), pivot, pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromShared(std::shared_ptr<const Picture> picture, Vector2 pivot, float pixelsPerUnit) {
    return Create(Texture::FromShared(std::move(picture)), pivot, pixelsPerUnit);
}

Rect Sprite::bounds() const {
    Vector2 s = size();
    // A size of 2 x 1 with pivot (0.5, 0) gives x -1, y 0.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

}  // namespace engine
