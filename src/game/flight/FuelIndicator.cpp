/*
 * Compares its local x and y with the fuel's each frame and destroys itself within 0.1 of it, or
 * once the fuel is gone.
 */
#include "game/flight/FuelIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace floemark {

void FuelIndicator::Update() {
    if (!fuel || fuel->gameObject().IsPendingDestroy()) {
        scene().Destroy(&gameObject());
        return;
    }
    engine::Vector3 a = transform().localPosition(), b = fuel->localPosition();
    if (engine::Vector2::Distance({a.x, a.y}, {b.x, b.y}) < 0.1f) scene().Destroy(&gameObject());
}

}  // namespace floemark
