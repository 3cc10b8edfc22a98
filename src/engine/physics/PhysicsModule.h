// The engine module that steps the scene's physics world: one step of 0.02 s per fixed
// step, after every FixedUpdate, with its contact callbacks.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

class PhysicsModule : public EngineModule {
public:
    void PhysicsStep(Scene& scene) override;
};

}  // namespace engine
