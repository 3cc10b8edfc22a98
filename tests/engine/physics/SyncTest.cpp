// Transforms and bodies following each other, and the world going with a reload.
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using physics_support::PhysicsTest;

namespace {

TEST_F(PhysicsTest, GameMovesTheTransformAndTheBodyJumpsThere) {
    GameObject& rock = Ball("rock", {0, 0}, 0.25f);
    Body(rock).SetVelocity({1, 0});
    // With no angular drag the spin stays at exactly 90 degrees per second, which the expected
    // angle below relies on.
    Body(rock).SetAngularDrag(0);
    Body(rock).SetAngularVelocity(90);
    StepPhysics();
    // Written between two steps, the new pose is the start of the next one: x becomes 5 + 1 * 0.02
    // and the angle 30 + 1.8.
    rock.transform().SetPosition({5, 5});
    rock.transform().SetRotation(30);
    StepPhysics();
    // Teleported, velocity kept.
    EXPECT_NEAR(rock.transform().position().x, 5.02f, 1e-5f);
    EXPECT_NEAR(rock.transform().position().y, 5, 1e-6f);
    EXPECT_NEAR(rock.transform().rotation(), 30 + 90 * 0.02f, 1e-3f);
    EXPECT_NEAR(Body(rock).velocity().x, 1, 1e-6f);
    // Body and transform must agree after the step, or the next one would take the difference for
    // another move by the game.
    EXPECT_NEAR(Body(rock).position().x, 5.02f, 1e-5f);
}

TEST_F(PhysicsTest, BodyPoseReachesTheTransformThroughItsParents) {
    GameObject& screen = w.scene.CreateObject("screen");
    screen.transform().SetPosition({10, 0});
    screen.transform().SetRotation(90);
    screen.transform().SetLocalScale({2, 2, 1});
    GameObject& puff = w.scene.CreateObject("puff", &screen.transform());
    // The parent scales (1, 0) to (2, 0), turns it to (0, 2) and adds its own (10, 0).
    puff.transform().SetLocalPosition({1, 0, 3});  // world (10, 2)
    auto& rb = puff.AddComponent<Rigidbody2D>();
    puff.AddComponent<CircleCollider2D>().SetRadius(0.1f);
    // The body's position can be read before any step has run.
    EXPECT_NEAR(rb.position().y, 2, 1e-5f);
    rb.SetVelocity({1, 0});
    StepPhysics(10);
    Vector3 p = puff.transform().position();
    EXPECT_NEAR(p.x, 10.2f, 1e-4f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-6f);                           // depth is the game's, not the physics'
    EXPECT_NEAR(puff.transform().rotation(), 90, 1e-3f);  // the parent's turn, kept
    EXPECT_NEAR(puff.transform().localRotation(), 0, 1e-3f);
    // Velocity is in world space: 0.2 along world x is -0.2 along the parent's turned y axis, and
    // its scale of 2 halves that to -0.1.
    EXPECT_NEAR(puff.transform().localPosition().y, -0.1f, 1e-4f);

    // The parent moves: the body follows its transform.
    screen.transform().SetPosition({0, 0});
    // Moving the parent puts the child at world x = 0.2 though its local position is untouched;
    // the step then adds 0.02.
    StepPhysics();
    EXPECT_NEAR(rb.position().x, 0.2f + 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicAndStaticShapesFollowTheirTransforms) {
    GameObject& ice = Box("ice", {0, 0}, {0.3f, 0.3f});
    Body(ice).SetKinematic(true);
    GameObject& shield = Ball("shield", {0, 3}, 0.5f, false);  // a bare collider: static
    for (int i = 1; i <= 3; ++i) {
        // The ice has no velocity, so its position after the step is just the one written here.
        ice.transform().SetPosition({0.5f * i, 0});
        shield.transform().SetPosition({0.5f * i, 3});
        StepPhysics();
        EXPECT_NEAR(Body(ice).position().x, 0.5f * i, 1e-6f);
        EXPECT_EQ(&World().OverlapCircle({0.5f * i, 0}, 0.05f)->gameObject(), &ice);
        EXPECT_EQ(&World().OverlapCircle({0.5f * i, 3}, 0.05f)->gameObject(), &shield);
    }
}

TEST_F(PhysicsTest, CollidersFollowTheScale) {
    // The explosion grows from nothing; the ice shrinks with its durability.
    GameObject& blast = Ball("blast", {0, 0}, 0.5f, false);
    // A circle scaled to nothing has no area to collide with, so the collider leaves the
    // simulation until its scale grows again.
    blast.transform().SetLocalScale({0, 0, 0});
    StepPhysics();
    auto* c = blast.GetComponent<Collider2D>();
    EXPECT_FALSE(c->isSimulated());
    GameObject& rock = Ball("rock", {1.2f, 0}, 0.1f);
    for (float s : {1.0f, 2.0f, 3.0f}) {
        // The z scale stays 0 on purpose: only x and y shape a 2D collider, and it must still be
        // simulated.
        blast.transform().SetLocalScale({s, s, 0});
        StepPhysics();
        EXPECT_TRUE(c->isSimulated());
        // The probe sits 0.02 inside the edge facing away from the rock, at -0.48 for scale 1, so
        // it finds the blast only if the shape has grown that far.
        ASSERT_NE(World().OverlapCircle({0.02f - 0.5f * s, 0}, 0.01f), nullptr) << s;  // its far edge
        // The blast's radius plus the rock's comes to 0.6, 1.1 and 1.6 for the three scales, so
        // only the last passes the rock's distance of 1.2.
        bool reaches = 0.5f * s + 0.1f > 1.2f;
        EXPECT_EQ(rock.transform().position().x > 1.2f, reaches) << s;  // the grown blast shoved it
    }

    GameObject& ice = Box("ice", {0, 5}, {0.5f, 0.5f});
    ice.transform().SetLocalScale({0.5f, 0.5f, 1});
    StepPhysics();
    // Half the scale leaves a half width of 0.25: this probe starts at 0.35 and misses, while the
    // next one lies inside.
    EXPECT_EQ(World().OverlapCircle({0.4f, 5}, 0.05f), nullptr);
    EXPECT_NE(World().OverlapCircle({0.2f, 5}, 0.05f), nullptr);
    // The mass stays as set while the shape changes.
    EXPECT_FLOAT_EQ(Body(ice).mass(), 1);
}

TEST_F(PhysicsTest, DeactivatedObjectsLeaveAndComeBackWithTheirVelocity) {
    GameObject& rock = Ball("rock", {0, 0}, 0.25f);
    Body(rock).SetVelocity({1, 0});
    StepPhysics();
    rock.SetActive(false);
    // Time spent inactive must not be made up later: after one more active step the rock is at
    // 0.04, not 0.14.
    StepPhysics(5);
    EXPECT_NEAR(rock.transform().position().x, 0.02f, 1e-6f);
    EXPECT_EQ(World().OverlapCircle({0.02f, 0}, 0.05f), nullptr);
    rock.SetActive(true);
    StepPhysics();
    EXPECT_NEAR(rock.transform().position().x, 0.04f, 1e-6f);
}

TEST(PhysicsReload, TheWorldGoesWithTheSceneAndKeptObjectsJoinTheNext) {
    // Declared before the world because the builder captures it by reference and runs again on
    // reload.
    Ref<GameObject> kept;
    testing_support::TestWorld w([&](Scene& s) {
        for (int i = 0; i < 3; ++i) {
            GameObject& o = s.CreateObject("rock");
            o.transform().SetPosition({static_cast<float>(i), 0});
            o.AddComponent<Rigidbody2D>().SetVelocity({0, 1});
            o.AddComponent<CircleCollider2D>().SetRadius(0.2f);
        }
        // On the reload the kept object is still alive, so the builder makes only new rocks and
        // the body count stays at four.
        if (!kept) {
            GameObject& k = s.CreateObject("soundtrack");
            k.AddComponent<Rigidbody2D>().SetVelocity({1, 0});
            k.AddComponent<CircleCollider2D>().SetRadius(0.1f);
            k.transform().SetPosition({0, -5});
            s.DontDestroyOnLoad(k);
            kept = &k;
        }
    });
    w.Step(10);
    // This world goes with its scene, so the pointer is not used after the reload.
    PhysicsWorld* first = w.scene.FindExtension<PhysicsWorld>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->native().GetBodyCount(), 4);

    w.scene.RequestReload();
    w.Step();
    PhysicsWorld& second = w.scene.Extension<PhysicsWorld>();
    w.Step(3);  // the kept object joins on the first step
    EXPECT_EQ(second.native().GetBodyCount(), 4);
    ASSERT_TRUE(kept);
    float x = kept->transform().position().x;
    w.Step(3);
    EXPECT_GT(kept->transform().position().x, x);  // still moving, in the new world
    EXPECT_NEAR(kept->GetComponent<Rigidbody2D>()->velocity().x, 1, 1e-5f);
    EXPECT_EQ(&second.OverlapCircle(kept->transform().position().xy(), 0.01f)->gameObject(), kept.Get());
    // The new scene's rocks started over: six frames of a unit per second.
    int rocks = 0;
    for (GameObject* rock : w.scene.FindGameObjectsWithTag("Untagged")) {
        // The kept object may carry the same default tag, so the name picks out the rocks.
        if (rock->name() != "rock") continue;
        ++rocks;
        // A rock left over from the old scene would already have been about 0.16 up before the
        // reload, past this limit.
        EXPECT_LT(rock->transform().position().y, 0.11f);
    }
    EXPECT_EQ(rocks, 3);
}

}  // namespace
