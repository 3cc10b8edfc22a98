/*
 * Lists the enabled masks and describes each as a shape the painter can test against: texture,
 * pixel area, placement and alpha cutoff.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

SpriteMask::~SpriteMask() { std::erase(live_, this); }

void SpriteMask::OnEnable() {
    if (std::find(live_.begin(), live_.end(), this) == live_.end()) live_.push_back(this);
}

void SpriteMask::OnDisable() { std::erase(live_, this); }

MaskShape SpriteMask::Shape() const {
    MaskShape s;
    if (!sprite_) {
        // No sprite: an empty region.
        s.unitToWorld = Affine2{0, 0, 0, 0, 0, 0};
        return s;
    }
    // The shape borrows the texture, so it must not be used after the sprite has let go of it.
    s.texture = sprite_->texture().get();
    s.source = sprite_->rect();
    // Read right to left: the unit square is stretched over the sprite's bounds, then carried into
    // the world.
    s.unitToWorld = transform().LocalToWorldMatrix() * UnitToRect(sprite_->bounds());
    s.alphaCutoff = alphaCutoff_;
    return s;
}

}  // namespace engine
