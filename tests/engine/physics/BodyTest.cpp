// How bodies answer forces, torque, drag and their type, one physics step at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using physics_support::PhysicsTest;

namespace {

// Length of one physics step in seconds. The frames that drive it are shorter, so the tests count
// steps, not frames.
constexpr float kStep = 0.02f;

// One row of the table below. For Force the expected velocity is force / mass * kStep, so 8 on
// mass 4 gives 0.04; for Impulse the step length drops out and 3 on mass 2 gives 1.5.
struct ForceCase {
    const char* name;
    float mass;
    float rotation;  // degrees, of the body's transform
    Vector2 force;
    bool relative;
    ForceMode2D mode;
    Vector2 velocity;  // after one step
};

// GoogleTest finds this through the parameter's namespace and prints the case's name on failure
// instead of its raw bytes.
void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, OneStepChangesVelocityByForceOverMass) {
    const ForceCase& c = GetParam();
    GameObject& o = Ball("ball", {0, 0}, 0.25f);
    // The rotation has to be in place before the force is given: at 90 degrees a relative (10, 0)
    // acts as world (0, 10), and on mass 2 that makes 0.1 upward.
    o.transform().SetRotation(c.rotation);
    Rigidbody2D& rb = Body(o);
    rb.SetMass(c.mass);
    if (c.relative) rb.AddRelativeForce(c.force, c.mode);
    else rb.AddForce(c.force, c.mode);
    StepPhysics();
    EXPECT_NEAR(rb.velocity().x, c.velocity.x, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, c.velocity.y, 1e-5f);
    // The step's motion reached the transform.
    EXPECT_NEAR(o.transform().position().x, c.velocity.x * kStep, 1e-6f);
    // Velocity is updated before position within a step, so even the first step moves the body by
    // its new velocity times kStep.
    EXPECT_NEAR(o.transform().position().y, c.velocity.y * kStep, 1e-6f);
    // A force lasts one step only.
    StepPhysics();
    // Equal velocity after a second step also shows that neither gravity nor default drag acts
    // here; either one would spoil the expected values above.
    EXPECT_NEAR(rb.velocity().x, c.velocity.x, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, c.velocity.y, 1e-5f);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Bodies, Forces,
    ::testing::Values(ForceCase{"WorldForce", 1, 0, {10, 0}, false, ForceMode2D::Force, {0.2f, 0}},
                      ForceCase{"HeavierBodyMovesLess", 4, 0, {0, 8}, false, ForceMode2D::Force, {0, 0.04f}},
                      ForceCase{"WorldForceIgnoresRotation", 2, 90, {0, 10}, false, ForceMode2D::Force, {0, 0.1f}},
                      ForceCase{"RelativeForceTurnsWithTheBody", 2, 90, {10, 0}, true, ForceMode2D::Force, {0, 0.1f}},
                      ForceCase{"RelativeForceAtAnAngle", 1, 180, {0, 5}, true, ForceMode2D::Force, {0, -0.1f}},
                      ForceCase{"ImpulseActsAtOnce", 2, 0, {3, 0}, false, ForceMode2D::Impulse, {1.5f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForceGivenBeforeTheBodyJoinsActsOnItsFirstStep) {
    // Built like a template: the force is asked for before the body exists.
    GameObject* o;
    {
        Scene::BuildScope build(w.scene);
        o = &w.scene.CreateObject("asteroid");
        Rigidbody2D& rb = o->AddComponent<Rigidbody2D>();
        o->AddComponent<PolygonCollider2D>();
        rb.SetMass(5);
        // Mass 5 is set just before, and the body must take it along with the waiting force: 50 /
        // 5 * 0.02 = 0.2.
        rb.AddForce({0, 50});
        rb.AddTorque(1);
    }
    StepPhysics();
    EXPECT_NEAR(Body(*o).velocity().y, 50 / 5.0f * kStep, 1e-5f);
    // The polygon keeps its default points, so its inertia is not worked out here and only the
    // direction of the spin is checked.
    EXPECT_GT(Body(*o).angularVelocity(), 0);
}

TEST_F(PhysicsTest, TorqueSpinsByTorqueOverInertia) {
    // A disc of radius 0.5 and mass 2: I = m r^2 / 2 = 0.25.
    GameObject& o = Ball("disc", {0, 0}, 0.5f);
    Rigidbody2D& rb = Body(o);
    rb.SetMass(2);
    // Angular drag would shrink the spin within the same step, and the plain torque / inertia
    // figure would no longer match.
    rb.SetAngularDrag(0);
    rb.AddTorque(1);
    StepPhysics();
    float omega = 1 / 0.25f * kStep;  // rad/s
    // Box2D works in radians, the component in degrees: omega is 4 * 0.02 = 0.08 rad/s, about 4.58
    // degrees per second, which turns the disc by about 0.092 degrees in the step.
    EXPECT_NEAR(rb.angularVelocity(), omega * kRad2Deg, 1e-3f);
    EXPECT_NEAR(o.transform().rotation(), omega * kStep * kRad2Deg, 1e-4f);
}

TEST_F(PhysicsTest, DragDampsLikeLinearDamping) {
    GameObject& o = Ball("puff", {0, 0}, 0.1f);
    Rigidbody2D& rb = Body(o);
    rb.SetDrag(5);
    rb.SetVelocity({1, 0});
    StepPhysics();
    // Box2D damps by dividing by 1 + step * drag, here 1 / 1.1 = 0.909. Subtracting step * drag
    // would give 0.9 and fail, and could reverse the velocity at large drag.
    EXPECT_NEAR(rb.velocity().x, 1 / (1 + kStep * 5), 1e-5f);
}

TEST_F(PhysicsTest, StaticBodyStaysWhateverPushesIt) {
    GameObject& wall = Box("wall", {1, 0}, {0.25f, 1});
    Rigidbody2D& rb = Body(wall);
    rb.SetBodyType(RigidbodyType2D::Static);
    rb.AddForce({100, 0});
    rb.SetVelocity({5, 0});
    GameObject& ball = Ball("ball", {0, 0}, 0.25f);
    Body(ball).SetVelocity({5, 0});
    // Unhindered, the ball would cover 30 * 0.1 = 3 units, well past the wall, whose near face is
    // at x = 0.75.
    StepPhysics(30);
    EXPECT_EQ(wall.transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(rb.velocity(), Vector2(0, 0));
    EXPECT_LT(ball.transform().position().x, 0.75f + 0.02f);  // stopped at the wall
}

TEST_F(PhysicsTest, FrozenRotationDoesNotTurnOnAGlancingHit) {
    for (bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        // Both rounds share one scene and the first pair is still there during the second, so the
        // lanes keep them from touching.
        float y = frozen ? 0 : 10;  // two lanes far apart
        GameObject& box = Box("box", {0, y}, {0.5f, 0.5f});
        Body(box).SetFreezeRotation(frozen);
        // The ball's centre is 0.45 above the box's, so the push on the left face misses the
        // centre of mass and makes a torque.
        GameObject& ball = Ball("ball", {-2, y + 0.45f}, 0.2f);  // hits near the top corner
        Body(ball).SetVelocity({8, 0});
        // The gap of 1.3 closes at 0.16 per step, so the hit comes at about the ninth step and
        // leaves time to turn.
        StepPhysics(20);
        // Without this check the frozen round would also pass if the ball had missed.
        EXPECT_GT(box.transform().position().x, 0.01f);  // it was hit
        if (frozen) {
            EXPECT_EQ(box.transform().rotation(), 0);
            EXPECT_EQ(Body(box).angularVelocity(), 0);
        } else {
            EXPECT_GT(std::fabs(box.transform().rotation()), 0.5f);
        }
    }
}

TEST_F(PhysicsTest, KinematicBodyMovesByItsVelocityAndIsNotPushed) {
    GameObject& k = Box("ship", {0, 0}, {0.5f, 0.5f});
    Body(k).SetKinematic(true);
    Body(k).SetVelocity({0, 1});
    GameObject& ball = Ball("ball", {0, 2}, 0.2f);
    Body(ball).SetVelocity({0, -5});
    StepPhysics(25);
    // 25 steps of 0.02 at speed 1 make 0.5; the exact figure shows that the ball's hit took
    // nothing from the box.
    EXPECT_NEAR(k.transform().position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(k.transform().position().x, 0, 1e-6f);
    EXPECT_GT(Body(ball).velocity().y, 0);  // bounced back up off the moving box
}

TEST_F(PhysicsTest, MassChangeAppliesToTheNextForce) {
    GameObject& ice = Box("ice", {0, 0}, {0.3f, 0.3f});
    Rigidbody2D& rb = Body(ice);
    rb.SetMass(100);
    // The later mass must win: 25 / 25 * 0.02 = 0.02, while the earlier 100 would give 0.005.
    rb.SetMass(25);
    rb.AddForce({0, 25});
    StepPhysics();
    EXPECT_NEAR(rb.velocity().y, 1 * kStep, 1e-6f);
    EXPECT_FLOAT_EQ(rb.mass(), 25);
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesAStaticCollider) {
    GameObject& ship = Ball("ship", {0, 0}, 0.3f);
    Body(ship).SetVelocity({1, 0});
    StepPhysics();
    // Only the component is destroyed; the object and its collider stay.
    w.scene.Destroy(&Body(ship));
    StepPhysics(5);
    // Destruction takes effect at the end of a frame, so the resting place is read after some
    // steps, not right after the call.
    Vector3 at = ship.transform().position();
    StepPhysics(5);
    EXPECT_EQ(ship.transform().position(), at);
    EXPECT_EQ(ship.GetComponent<Rigidbody2D>(), nullptr);
    CircleCollider2D* c = ship.GetComponent<CircleCollider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isSimulated());
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_EQ(World().OverlapCircle(at.xy(), 0.05f), c);
}

TEST_F(PhysicsTest, NonFiniteInputIsIgnored) {
    GameObject& o = Ball("ball", {0, 0}, 0.25f);
    Rigidbody2D& rb = Body(o);
    // One bad component voids the whole vector: the finite y of 1 would otherwise show up as a
    // velocity of 0.02.
    rb.AddForce({NAN, 1});
    rb.SetVelocity({INFINITY, 0});
    rb.SetMass(NAN);
    rb.AddTorque(INFINITY);
    StepPhysics();
    EXPECT_EQ(rb.velocity(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(rb.mass(), 1);
    EXPECT_EQ(o.transform().position(), Vector3(0, 0, 0));
}

}  // namespace
