// Moves one background object (a planet, a decoration) up past the rig in proportion to
// the flight speed, once per physics step, and removes it once it has left the top of
// the screen. Planets get tiny speeds, so they glide by as far-away things.
#pragma once

#include "engine/core/Component.h"

namespace floemark {

class BackgroundMovement : public engine::Component {
public:
    // Distance per physics step per unit of flight speed.
    float speed = 0;

    void FixedUpdate() override;

    // Above this world height a background object is out of sight for good.
    static constexpr float kTopOfField = 4.8f;
};

}  // namespace floemark
