// The boosters' effects: the shield's bat and flash, the explosion's growth and debris,
// the materialize particles and the camera shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "game/flight/BonusExplode.h"
#include "game/flight/BonusMaterialize.h"
#include "game/flight/BonusShield.h"
#include "game/flight/BonusShieldHit.h"
#include "game/flight/CameraShake.h"
#include "game/flight/FlightWorld.h"

namespace floemark {
namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector3;
using testing_support::FlightWorld;

struct EffectFixture : ::testing::Test {
    FlightWorld w;
    void SetUp() override {
        w.Step();
        w.Fly(4);
    }
    // The "Asteroid" tag is what makes the object a rock to the blast; the last case of the debris
    // test leaves it out.
    GameObject& Rock(float mass, Vector3 at) {
        GameObject& o = w.world.scene.CreateObject("Rock");
        o.SetTag("Asteroid");
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody2D>().SetMass(mass);
        return o;
    }
    GameObject& Blast() {
        w.rig->ActivateExplode();
        // Activation hands nothing back to the tests, so the blast is looked up by its component
        // and the last one found is taken.
        return w.world.scene.FindObjectsOfType<BonusExplode>().back()->gameObject();
    }
};

TEST_F(EffectFixture, TheBlastBreaksARockIntoAPieceOfDebrisPerSixMassUnits) {
    GameObject& blast = Blast();
    w.Step();
    auto* explode = blast.GetComponent<BonusExplode>();
    ASSERT_TRUE(explode->parent);
    // The mass is divided by six and rounded up: 12 gives 2 pieces, 13 gives 3, and a mass of 1
    // still gives one.
    for (auto [mass, pieces] : {std::pair{12.0f, 2}, {13.0f, 3}, {1.0f, 1}}) {
        GameObject& rock = Rock(mass, {0.5f, 0.5f, 0});
        // Debris from the earlier rocks stays under the same parent, so only the difference in the
        // count belongs to this rock.
        const int before = explode->parent->childCount();
        // The collision is delivered by hand, which fixes the contact point without waiting for
        // physics to bring the two together.
        explode->OnCollisionEnter2D(FlightWorld::Contact(rock, {0.4f, 0.4f}));
        EXPECT_EQ(explode->parent->childCount() - before, pieces) << mass;
        EXPECT_TRUE(rock.IsPendingDestroy());
    }
    // Pieces are scattered around the contact point, not the rock's own position: x stays within
    // 0.05 of 0.4, although the rocks stood at 0.5.
    for (engine::Transform* piece : explode->parent->children()) {
        EXPECT_NEAR(piece->position().x, 0.4f, 0.05f + 1e-5);
        EXPECT_LE(piece->localScale().x, 1);
    }
    EXPECT_FLOAT_EQ(w.ice->durability, 100) << "the ice takes nothing from shattered rocks";
    // This object has no tag. Its mass of 60 would make ten pieces, so an unchanged count shows
    // that the tag decides, not the mass.
    GameObject& chip = w.world.scene.CreateObject("NotARock");
    chip.AddComponent<Rigidbody2D>().SetMass(60);
    const int before = explode->parent->childCount();
    explode->OnCollisionEnter2D(FlightWorld::Contact(chip));
    EXPECT_EQ(explode->parent->childCount(), before);
    EXPECT_FALSE(chip.IsPendingDestroy());
}

TEST_F(EffectFixture, TheBlastGrowsToThreeInThreeSecondsAndHoldsForSpeedPlusAHundredthOfTheLevel) {
    // One second for the ship's speed of 1 plus 20 / 100 for the level gives 1.2.
    EXPECT_FLOAT_EQ(BonusExplode::HoldSeconds(1, 20), 1.2f);
    w.player().level = 20;  // ship 0: Speed 1, so 1.2 s at full size
    GameObject& blast = Blast();
    engine::Ref<GameObject> ref(&blast);
    // Both stay at -1 until their frame is seen. The loop ends when the blast is gone or after ten
    // seconds.
    int grown = -1, gone = -1;
    for (int i = 0; i < 600 && gone < 0; ++i) {
        w.Step();
        // The reference is tested before it is followed, because the blast may be gone after any
        // step. A size within a sixtieth of 3 counts as grown.
        if (grown < 0 && ref && ref->transform().localScale().x >= 3 - 1.0f / 60) grown = i;
        if (!ref) gone = i;
    }
    EXPECT_NEAR(grown / 60.0, 3, 3.0 / 60);
    EXPECT_NEAR((gone - grown) / 60.0, 1.2, 3.0 / 60);
}

TEST_F(EffectFixture, AParticleFliesStraightIntoTheIceAndAddsTwoPercent) {
    w.ice->durability = 50;
    GameObject& p = w.world.scene.Instantiate(w.rig->materialize, &w.rig->transform());
    p.transform().SetPosition({0, 3, 0});
    engine::Ref<GameObject> ref(&p);
    w.Step(2);
    const float y = p.transform().position().y;
    w.Step();
    // The speed differs between particles, so it is measured: the distance covered in one frame
    // times sixty frames a second.
    const float speed = (y - p.transform().position().y) * 60;
    ASSERT_GE(speed, 1 - 1e-3);
    ASSERT_LE(speed, 2 + 1e-3);
    EXPECT_GT(p.GetComponent<engine::SpriteRenderer>()->color().a, 0) << "fading in";
    // The three frames already stepped belong to the flight, so the count starts there and not at
    // zero.
    int frames = 3;
    while (ref && frames < 400) {
        w.Step();
        ++frames;
    }
    // From 3 units out to 0.1 of the ice: 1.93 s at a speed of 1.5.
    EXPECT_NEAR(frames / 60.0, 2.9 / speed, 2.5 / 60);
    EXPECT_FLOAT_EQ(w.ice->durability, 52);

    w.ice->durability = 100;
    GameObject& late = w.world.scene.Instantiate(w.rig->materialize, &w.rig->transform());
    // At 0.05 the particle starts inside the 0.1 at which it reaches the ice, so three frames are
    // enough for it to arrive.
    late.transform().SetPosition({0, 0.05f, 0});
    w.Step(3);
    EXPECT_FLOAT_EQ(w.ice->durability, 100) << "nothing added to full ice";
}

TEST_F(EffectFixture, TheShieldBatsARockAwayAndFlashesWhereItWasStruck) {
    w.rig->ActivateShield();
    w.Step();
    GameObject& shield = *w.rig->shield;
    // The rock stands half a unit straight below the shield's centre, so the expected push and
    // flash direction lie along the y axis alone.
    GameObject& rock = Rock(40, shield.transform().position() + Vector3(0, -0.5f, 0));
    w.Step();
    shield.GetComponent<BonusShield>()->OnCollisionEnter2D(FlightWorld::Contact(rock));
    auto flashes = w.world.scene.FindGameObjectsWithTag("ShieldHit");
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_NEAR(flashes[0]->transform().rotation(), 0, 1e-4) << "struck from straight below";
    // As a child of the shield, the flash follows it.
    EXPECT_EQ(flashes[0]->transform().parent(), &shield.transform());
    w.Step(2);
    // A push of its own mass straight away from the centre, for one step.
    EXPECT_NEAR(rock.GetComponent<Rigidbody2D>()->velocity().y, -40.0f / 40 * 0.02f, 1e-4);
    // The angle turns the up axis onto the given direction: right is -90 and down is -180. Up
    // would be 0, which matches the flash above, where the direction from the rock to the centre
    // points up.
    EXPECT_NEAR(BonusShield::FlashAngle({1, 0}), -90, 1e-4);
    EXPECT_NEAR(BonusShield::FlashAngle({0, -1}), -180, 1e-4);
    // The flash: ten steps in, 0.2 s, ten steps out.
    engine::Ref<GameObject> flash(flashes[0]);
    int frames = 0;
    while (flash && frames < 120) {
        w.Step();
        ++frames;
    }
    // The hold of 0.2 s is twelve frames, so the flash lives for about 32.
    EXPECT_NEAR(frames, 10 + 12 + 10, 3);
}

TEST_F(EffectFixture, AShakeStaysWithinATenthOfItsMagnitudeAndEndsExactlyAtRest) {
    ASSERT_NE(CameraShake::Instance, nullptr);
    engine::Transform& camera = CameraShake::Instance->transform();
    const Vector3 rest = camera.localPosition();
    ASSERT_EQ(rest, Vector3(0, 0, -10));
    // The shake is a routine that runs on whichever component starts it, here the ice. That
    // owner's fate therefore decides whether the shake can finish, as the second half of this test
    // shows.
    w.ice->StartRoutine(CameraShake::Instance->Shake(0.5f, 0.1f));
    bool moved = false;
    // Half a second is thirty frames, so 29 stay inside the shake. A magnitude of 0.1 allows
    // offsets up to 0.01 on x and y, and z must keep the camera's depth.
    for (int i = 0; i < 29; ++i) {
        Vector3 p = camera.localPosition();
        EXPECT_LE(std::fabs(p.x), 0.01f + 1e-7);
        EXPECT_LE(std::fabs(p.y), 0.01f + 1e-7);
        EXPECT_EQ(p.z, -10);
        moved = moved || p.x != 0 || p.y != 0;
        w.Step();
    }
    EXPECT_TRUE(moved);
    w.Step(2);
    // The comparison is exact: the resting position has to be put back, not merely approached.
    EXPECT_EQ(camera.localPosition(), rest);

    // A shake cut short, its owner hidden in the middle of it, leaves the camera at rest too.
    w.rig->ActivateShield();
    w.Step();
    w.rig->shield->GetComponent<BonusShield>()->StartRoutine(CameraShake::Instance->Shake(0.3f, 1));
    // Five frames are well short of the eighteen that 0.3 s lasts, so the camera is still
    // displaced when the shield is hidden.
    w.Step(5);
    ASSERT_NE(camera.localPosition(), rest);
    w.rig->shield->SetActive(false);
    // No step runs in between, so hiding the owner must restore the camera immediately.
    EXPECT_EQ(camera.localPosition(), rest);
}

}  // namespace
}  // namespace floemark
