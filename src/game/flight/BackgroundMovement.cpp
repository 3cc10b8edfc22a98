#include "game/flight/BackgroundMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/flow/Manager.h"

namespace floemark {

void BackgroundMovement::FixedUpdate() {
    const float flight = Manager::Instance ? Manager::Instance->shipCurrentSpeed : 0;
    engine::Transform& t = transform();
    // Along its own up axis: a turned object drifts along its turned up direction.
    t.Translate(t.up() * (flight * speed));
    if (t.position().y > kTopOfField) scene().Destroy(&gameObject());
}

}  // namespace floemark
