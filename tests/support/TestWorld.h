// A scene and its frame loop for tests: build the smallest scene that shows a behaviour,
// then step frames of exactly 1/60 s.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsModule.h"

namespace testing_support {

class TestWorld {
public:
    explicit TestWorld(engine::Scene::Builder builder = {}) : scene(std::move(builder)), engine(scene) {
        engine.AddModule(physics);
        engine::Time::Reset();
        scene.Load();
    }
    void Step(int frames = 1) { engine.RunFrames(frames, engine::Engine::kHeadlessFrame); }

    engine::Scene scene;
    engine::Engine engine;
    engine::PhysicsModule physics;
};

}  // namespace testing_support
