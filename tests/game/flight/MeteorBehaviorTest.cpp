// Asteroids: the launch, the spin, the field's bounds, the free-spot test at birth, the
// contact rule and the fade-out when steering stops.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flight/FlightWorld.h"
#include "game/flight/MeteorBehavior.h"

namespace floemark {
namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector3;
using testing_support::FlightWorld;

struct MeteorFixture : ::testing::Test {
    FlightWorld w;
    void SetUp() override {
        w.Step();
        w.Fly(4);
    }
    // A bare rock: a body, a small square outline and the behaviour.
    GameObject& Rock(float mass, Vector3 at, float force = 25) {
        engine::Scene::BuildScope build(w.world.scene);
        GameObject& o = w.world.scene.CreateObject("Rock");
        o.SetTag("Asteroid");
        o.transform().SetPosition(at);
        o.AddComponent<engine::SpriteRenderer>();
        o.AddComponent<Rigidbody2D>().SetMass(mass);
        o.AddComponent<engine::PolygonCollider2D>().SetPoints(
            {{-0.05f, -0.05f}, {0.05f, -0.05f}, {0.05f, 0.05f}, {-0.05f, 0.05f}});
        o.AddComponent<MeteorBehavior>().force = force;
        return o;
    }
};

TEST_F(MeteorFixture, TheFieldReachesHalfAUnitFurtherDownThanUp) {
    for (auto [x, y, gone] : {std::tuple{0.f, -3.4f, false},
                              {0.f, -3.6f, true},
                              {0.f, 3.1f, true},
                              {0.f, 2.9f, false},
                              {2.1f, 0.f, true},
                              {-2.1f, 0.f, true},
                              {1.9f, 0.f, false}})
        EXPECT_EQ(MeteorBehavior::OutOfField(x, y), gone) << x << "," << y;
    GameObject& low = Rock(5, {0, -3.4f, 0});
    Rock(5, {0.5f, -3.6f, 0});
    w.Step();
    EXPECT_FALSE(low.IsPendingDestroy());
    EXPECT_EQ(w.CountNamed("Rock"), 1);
}

TEST_F(MeteorFixture, ItLaunchesUpWithForceTimesFlightSpeedTimesMassAndASmallDrift) {
    // A push of force x speed x mass over one step of 0.02 s: 25 x 4 x 0.02 = 2 units/s.
    // Four frames hold a physics step after the first frame's set-up, whatever the phase.
    for (float mass : {3.0f, 40.0f, 90.0f}) {
        GameObject& rock = Rock(mass, {-1, -2.7f, 0});
        w.Step(4);
        engine::Vector2 v = rock.GetComponent<Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.y, 2, 1e-3) << mass;
        EXPECT_LE(std::fabs(v.x), 0.2f + 1e-4) << mass;
        w.world.scene.Destroy(&rock);
    }
    w.manager->shipCurrentSpeed = 0;
    GameObject& still = Rock(10, {1, -2.7f, 0});
    w.Step(4);
    EXPECT_EQ(still.GetComponent<Rigidbody2D>()->velocity(), engine::Vector2(0, 0)) << "at rest it only spins";
}

TEST_F(MeteorFixture, LightRocksSpinWithHalfTheirMassAsTorqueAndHeavyOnesWithTheirWholeMass) {
    // The spin a torque of 1 gives the same body, to read the asteroids' torques back.
    auto unitSpin = [&](float mass) {
        GameObject& probe = Rock(mass, {0, 10, 0});
        probe.GetComponent<MeteorBehavior>()->SetEnabled(false);
        w.Step();
        probe.GetComponent<Rigidbody2D>()->AddTorque(1);
        w.Step(4);
        float s = probe.GetComponent<Rigidbody2D>()->angularVelocity();
        w.world.scene.Destroy(&probe);
        return s;
    };
    w.manager->shipCurrentSpeed = 0;
    for (auto [mass, bound] : {std::pair{10.0f, 5.0f}, {11.0f, 11.0f}}) {
        const float unit = unitSpin(mass);
        float largest = 0;
        for (int i = 0; i < 40; ++i) {
            GameObject& rock = Rock(mass, {-1.5f + 0.075f * static_cast<float>(i), -2, 0});
            w.Step(4);
            largest = std::max(largest, std::fabs(rock.GetComponent<Rigidbody2D>()->angularVelocity() / unit));
            w.world.scene.Destroy(&rock);
        }
        EXPECT_LE(largest, bound + 1e-2) << mass;
        EXPECT_GT(largest, bound * 0.7f) << mass;
    }
}

TEST_F(MeteorFixture, ARockBornOnTopOfAColliderIsGoneAtTheEndOfItsFirstFrame) {
    GameObject& wall = w.world.scene.CreateObject("Wall");
    wall.transform().SetPosition({1, 1, 0});
    wall.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
    GameObject& onTop = Rock(5, {1.05f, 1, 0});
    GameObject& free = Rock(5, {-1, 1, 0});
    w.Step();
    EXPECT_EQ(w.CountNamed("Rock"), 1);
    EXPECT_FALSE(free.IsPendingDestroy());
    EXPECT_TRUE(free.GetComponent<engine::PolygonCollider2D>()->enabled());
    (void)onTop;
}

TEST_F(MeteorFixture, BothSidesOfAContactArePushedApartByTheOthersMassAndTwoRocksPushTwice) {
    w.manager->shipCurrentSpeed = 0;
    GameObject& light = Rock(2, {0, 1, 0});
    GameObject& heavy = Rock(8, {1, 1, 0});
    w.Step();
    auto* lb = light.GetComponent<Rigidbody2D>();
    auto* hb = heavy.GetComponent<Rigidbody2D>();
    lb->SetAngularVelocity(0);
    hb->SetAngularVelocity(0);
    // Each rock runs the rule: 2 x 8 x 30 = 480 on the light one, 2 x 2 x 30 = 120 on the heavy.
    light.GetComponent<MeteorBehavior>()->OnCollisionEnter2D(FlightWorld::Contact(heavy));
    heavy.GetComponent<MeteorBehavior>()->OnCollisionEnter2D(FlightWorld::Contact(light));
    w.Step();
    EXPECT_NEAR(lb->velocity().x, -480.0f / 2 * 0.02f, 1e-3);
    EXPECT_NEAR(hb->velocity().x, 120.0f / 8 * 0.02f, 1e-3);

    // Chips, collectibles, fuel and bodiless things are left alone.
    for (const char* tag : {"IceFragment", "Collectible", "Fuel"}) {
        GameObject& other = w.world.scene.CreateObject(tag);
        other.SetTag(tag);
        other.transform().SetPosition({0, 2, 0});
        other.AddComponent<Rigidbody2D>();
        light.GetComponent<MeteorBehavior>()->OnCollisionEnter2D(FlightWorld::Contact(other));
    }
    GameObject& ghost = w.world.scene.CreateObject("Ghost");
    light.GetComponent<MeteorBehavior>()->OnCollisionEnter2D(FlightWorld::Contact(ghost));
    const engine::Vector2 before = lb->velocity();
    w.Step();
    EXPECT_NEAR(lb->velocity().x, before.x, 1e-4);
    EXPECT_NEAR(lb->velocity().y, before.y, 1e-4);
}

TEST_F(MeteorFixture, WhenSteeringStopsEveryRockFadesOutOverASecond) {
    GameObject& rock = Rock(5, {0, 0.5f, 0}, 0);
    w.Step();
    w.manager->canControlUpDownMovement = false;
    w.Step(30);
    auto* sprite = rock.GetComponent<engine::SpriteRenderer>();
    EXPECT_NEAR(sprite->color().a, 0.5f, 0.05f);
    w.Step(32);
    EXPECT_EQ(w.CountNamed("Rock"), 0);
}

TEST_F(MeteorFixture, TheLightTravelsWithTheRockWithoutTurning) {
    GameObject& asteroid = w.world.scene.Instantiate(w.manager->asteroids[12], nullptr, {0.2f, -1, 0});
    auto* meteor = asteroid.GetComponent<MeteorBehavior>();
    ASSERT_TRUE(meteor->lightObject);
    meteor->lightObject->SetLocalPosition({0.1f, 0.05f, 0});  // off the middle, to see it keep its side
    w.Step(20);
    EXPECT_NE(asteroid.transform().rotation(), 0) << "the rock has turned";
    // However the rock has turned, its light keeps its place beside it.
    Vector3 offset = meteor->lightObject->position() - asteroid.transform().position();
    EXPECT_NEAR(offset.x, 0.1f, 1e-5);
    EXPECT_NEAR(offset.y, 0.05f, 1e-5);
}

}  // namespace
}  // namespace floemark
