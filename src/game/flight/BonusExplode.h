// The explode booster's blast: a collider that grows around the ice to three times its
// size, shatters every asteroid it touches into debris (the ice takes no damage from
// them), holds for a while and goes, refreshing the booster's button.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace floemark {

class BonusExplode : public engine::Component {
public:
    std::vector<engine::Template> AsteroidFragment;
    // The object named "IceFragmentsParent", found at set-up.
    engine::Ref<engine::Transform> parent;

    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    engine::Routine GrowRoutine();

    // How long the blast holds at full size: longer for faster ships and higher levels.
    static float HoldSeconds(float shipSpeed, int level) { return shipSpeed + static_cast<float>(level) / 100; }
};

}  // namespace floemark
