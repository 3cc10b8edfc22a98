// A scene with the physics module, stepped one physics step at a time through the
// engine's frames, and builders for the bodies the physics tests need.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

namespace physics_support {

using namespace engine;

// Counts the physics steps the engine takes.
struct StepCounter : EngineModule {
    int steps = 0;
    void PhysicsStep(Scene&) override { ++steps; }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { w.engine.AddModule(counter); }

    // Frames of 1/60 s until `n` more physics steps have run (one per frame at most).
    void StepPhysics(int n = 1) {
        int target = counter.steps + n;
        while (counter.steps < target) w.Step();
    }

    GameObject& Ball(const std::string& name, Vector2 at, float radius, bool body = true) {
        GameObject& o = w.scene.CreateObject(name);
        o.transform().SetPosition(at);
        if (body) o.AddComponent<Rigidbody2D>();
        o.AddComponent<CircleCollider2D>().SetRadius(radius);
        return o;
    }

    GameObject& Box(const std::string& name, Vector2 at, Vector2 half, bool body = true) {
        GameObject& o = w.scene.CreateObject(name);
        o.transform().SetPosition(at);
        if (body) o.AddComponent<Rigidbody2D>();
        o.AddComponent<PolygonCollider2D>().SetPoints(
            {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}});
        return o;
    }

    static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
    PhysicsWorld& World() { return w.scene.Extension<PhysicsWorld>(); }

    testing_support::TestWorld w;
    StepCounter counter;
};

}  // namespace physics_support
