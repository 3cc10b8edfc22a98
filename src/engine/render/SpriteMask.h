// A sprite-shaped mask: its sprite's opaque pixels (alpha above the cutoff) are the region
// in which sprites that opt in (SpriteRenderer::SetMaskInteraction) are visible, or
// outside which they are. The mask itself is not drawn. It acts on the sprites of its own
// sorting group; several masks add up to one region.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"

namespace engine {

class SortingGroup;

class SpriteMask : public Component {
public:
    SpriteMask() = default;
    explicit SpriteMask(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}
    ~SpriteMask() override;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    float alphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float c) { alphaCutoff_ = c; }

    // The region it masks, in the world.
    MaskShape Shape() const;

    static const std::vector<SpriteMask*>& Live() { return live_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Sprite> sprite_;
    float alphaCutoff_ = 0.2f;
    static inline std::vector<SpriteMask*> live_;
};

}  // namespace engine
