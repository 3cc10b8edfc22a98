// A target of the first run's steering lesson: a ring the ships fly through ("Target") or
// a frame the ice is slid into ("TargetIce"). It fades in whenever it is shown; touched
// by a ship or the ice it plays the collect sound, fades out and removes itself, so the
// lesson can wait until no target of a kind is left. Anything else that touches it (an
// asteroid, a pickup) leaves it be.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace floemark {

class TutorialTarget : public engine::Component {
public:
    bool collected = false;
    engine::Ref<engine::SpriteRenderer> srenderer;

    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    engine::Routine AppearRoutine();
    engine::Routine CollectedRoutine();

    // Whether a touch by `other` collects a target: the rig's ships and the ice do.
    static bool Collects(const engine::GameObject& other);

private:
    void Touched(const engine::GameObject* other);
    void Paint(float alpha);

    engine::RoutineHandle appearHandle;
};

}  // namespace floemark
