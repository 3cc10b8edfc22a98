// The shield bubble around the ice: it bats asteroids away from the ice with a push of
// their own mass's size, shakes the camera a little and leaves a flash where it was hit.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace floemark {

class BonusShield : public engine::Component {
public:
    // The hit flash: an object tagged "ShieldHit" with a BonusShieldHit and a sprite.
    engine::Template ShieldHitPrefab;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // The flash's turn about z so that its up axis points along `d`, from the asteroid
    // toward the shield's centre.
    static float FlashAngle(engine::Vector2 d);
};

}  // namespace floemark
