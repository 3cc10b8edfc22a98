/*
 * Turns a sprite, its flips and its object's transform into one quad for the painter, masked or
 * plain.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

Rect SpriteRenderer::localBounds() const {
    if (!sprite_) return {};
    Rect b = sprite_->bounds();
    // A flip mirrors the picture about the pivot, which sits at the object's origin.
    if (flipX_) b.x = -b.xMax();
    // Bounds from y = -1 to 3 become -3 to 1. The size stays positive, so the pixels are mirrored
    // only by the flip flags handed to the painter.
    if (flipY_) b.y = -b.yMax();
    return b;
}

Affine2 SpriteRenderer::UnitToWorld() const { return transform().LocalToWorldMatrix() * UnitToRect(localBounds()); }

void SpriteRenderer::Render(Painter& painter, const std::vector<MaskShape>& masks) {
    if (!sprite_ || color_.a <= 0) return;
    if (maskInteraction_ == SpriteMaskInteraction::None) {
        painter.DrawQuad(*sprite_->texture(), sprite_->rect(), UnitToWorld(), color_, flipX_, flipY_);
        return;
    }
    // The last argument is false for VisibleOutsideMask, the only other value that gets here.
    painter.DrawMaskedQuad(*sprite_->texture(), sprite_->rect(), UnitToWorld(), color_, flipX_, flipY_, masks,
                           maskInteraction_ == SpriteMaskInteraction::VisibleInsideMask);
}

}  // namespace engine
