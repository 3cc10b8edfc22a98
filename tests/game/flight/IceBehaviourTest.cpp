// The ice: durability and size, the percentage label, asteroid hits with their chips and
// the end of the run, the outline lost to a contact while not steering, pickups by tag,
// and the chips' own behaviour.
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/FlightWorld.h"
#include "game/flight/IceFragment.h"

namespace floemark {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::FlightWorld;

// Every test starts at level 1 with steering on at speed 4. Hits are handed straight to the ice's
// handlers, so their number and order are the test's choice and don't depend on the physics.
struct IceFixture : ::testing::Test {
    FlightWorld w;
    IceBehaviour* ice = nullptr;
    engine::Transform* fragments = nullptr;

    void SetUp() override {
        ice = w.ice;
        fragments = ice->SpawnedIceFragments.Get();
        w.player().level = 1;
        w.Step();
        w.Fly(4);
    }
    // The rock has a body for its mass but no collider, so it can't touch the ice by itself; only
    // Hit or a direct handler call reports a contact.
    GameObject& Rock(float mass, Vector3 at = {0, -0.4f, 0}) {
        GameObject& o = w.world.scene.CreateObject("Rock");
        o.SetTag("Asteroid");
        o.transform().SetPosition(at);
        o.AddComponent<engine::Rigidbody2D>().SetMass(mass);
        return o;
    }
    void Hit(GameObject& rock) { ice->OnCollisionEnter2D(FlightWorld::Contact(rock, {0, -0.2f})); }
    // Counts children whose name starts with the prefix, whatever follows it. Destroyed chips stay
    // in the list until the next step, so they are skipped.
    int Chips(const char* prefix) const {
        int n = 0;
        for (engine::Transform* c : fragments->children())
            if (c->gameObject().name().rfind(prefix, 0) == 0 && !c->gameObject().IsPendingDestroy()) ++n;
        return n;
    }
    std::string Label() const { return ice->textIceLeft->text(); }
};

TEST_F(IceFixture, AnAsteroidHitCostsItsMassOverSixTimesTheShipsDamageFactorAndThrowsAPairOfChipsPerSixMass) {
    // The loss is mass / 6 x factor in whole points: 60 / 6 x 1.6 = 16 leaves 84, 90 / 6 x 0.3 =
    // 4.5 costs only 4, and 3 / 6 x 1.6 = 0.8 costs nothing. A part of six mass still throws a
    // pair: 40 / 6 = 6.7 gives 7.
    struct Case {
        int ship;
        float mass, before, after;
        int pairs;
        const char* label;
    };
    // Ships 0 and 4 have the damage factors 1.6 and 0.3.
    for (Case c : {Case{0, 60, 100, 84, 10, "84%"}, Case{4, 90, 100, 96, 15, "96%"}, Case{0, 3, 100, 100, 1, "100%"},
                   Case{0, 40, 5, 0, 7, "0%"}, Case{4, 6, 5.5f, 5.5f, 1, "5%"}}) {
        Spaceship::selected = c.ship;
        ice->durability = c.before;
        // The fourth case empties the block and ends the run, so the flag must be cleared before
        // the fifth.
        w.manager->isEnd = false;
        w.Fly(4);
        // Each case needs its own rock, because a repeated contact with the same one doesn't count
        // as a new hit.
        GameObject& rock = Rock(c.mass);
        Hit(rock);
        EXPECT_FLOAT_EQ(ice->durability, c.after) << c.mass;
        EXPECT_EQ(Chips("IceChip"), c.pairs) << c.mass;
        EXPECT_EQ(Chips("RockChip"), c.pairs) << c.mass;
        EXPECT_EQ(Label(), c.label) << c.mass;
        // Nothing left ends the run at once.
        EXPECT_EQ(w.manager->isEnd, c.after == 0) << c.mass;
        if (c.after > 0) {
            // The size stops shrinking at 0.2 but the mass doesn't: at 5.5 the scale is 0.2 and
            // the mass 5.5.
            EXPECT_FLOAT_EQ(ice->transform().localScale().x, std::max(c.after / 100, 0.2f));
            EXPECT_FLOAT_EQ(ice->GetComponent<engine::Rigidbody2D>()->mass(), c.after);
        } else {
            // The 0.2 floor holds only while something is left; an empty block shrinks to nothing.
            EXPECT_EQ(ice->transform().localScale(), Vector3(0, 0, 0));
        }
        // Destroy only marks the chips, so the list can be walked meanwhile; the step below
        // removes them and the next case counts from zero.
        for (engine::Transform* chip : fragments->children()) w.world.scene.Destroy(&chip->gameObject());
        w.world.scene.Destroy(&rock);
        w.Step();
    }
}

TEST_F(IceFixture, ChipsBurstOutOnTheSideOfTheImpactWithOneTurnPerHit) {
    // Hit reports the contact at x = 0 wherever the rock is, so the push to the right expected
    // below has to come from the rock's own position.
    Hit(Rock(60, {0.3f, -0.4f, 0}));
    // One turn for all the chips of the hit, as they come out (afterwards they tumble as
    // they knock into each other).
    ASSERT_FALSE(fragments->children().empty());
    const float rotation = fragments->children().front()->rotation();
    for (engine::Transform* chip : fragments->children()) EXPECT_EQ(chip->rotation(), rotation);
    w.Step();
    for (engine::Transform* chip : fragments->children()) {
        ASSERT_EQ(chip->gameObject().tag(), "IceFragment");
        // Pushed toward the asteroid's side: down and to the right of the ice.
        engine::Vector2 v = chip->gameObject().GetComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_GT(v.x, 0);
        EXPECT_LT(v.y, 0);
        EXPECT_LE(chip->localScale().x, 1);
        EXPECT_GE(chip->localScale().x, 0.1f);
    }
}

TEST_F(IceFixture, AnAsteroidTouchingBothCollidersIsOneHitAndALaterImpactIsAnother) {
    GameObject& rock = Rock(60);
    Hit(rock);
    Hit(rock);  // the circle and the octagon in the same step
    // One hit costs 60 / 6 x 1.6 = 16; counting both contacts would leave 68.
    EXPECT_FLOAT_EQ(ice->durability, 84);
    w.Step(3);
    ice->OnCollisionStay2D(FlightWorld::Contact(rock));
    w.Step();
    Hit(rock);  // still in touch with one collider when it reaches the other
    EXPECT_FLOAT_EQ(ice->durability, 84);
    // A touch one frame earlier still belongs to the same hit, while ten frames without one make
    // the next contact new.
    w.Step(10);
    Hit(rock);  // it bounced away and came back
    EXPECT_FLOAT_EQ(ice->durability, 68);
}

TEST_F(IceFixture, WhileNotSteeringAHitDoesNoDamageButAnyContactTakesTheOutlineAway) {
    GameObject& crate = w.world.scene.CreateObject("Crate");
    crate.AddComponent<engine::Rigidbody2D>();
    ice->OnCollisionEnter2D(FlightWorld::Contact(crate));
    w.Step();
    EXPECT_NE(ice->GetComponent<engine::PolygonCollider2D>(), nullptr) << "steering on: only asteroids count";
    EXPECT_TRUE(ice->circleCollider->enabled());

    // The circle follows the steering flag from the next frame and comes back with it. The polygon
    // outline stays until a contact removes it.
    w.manager->canControlUpDownMovement = false;
    w.Step();
    EXPECT_FALSE(ice->circleCollider->enabled());
    Hit(Rock(60));
    EXPECT_FLOAT_EQ(ice->durability, 100);
    w.Step();
    EXPECT_EQ(ice->GetComponent<engine::PolygonCollider2D>(), nullptr);
    w.manager->canControlUpDownMovement = true;
    w.Step();
    EXPECT_TRUE(ice->circleCollider->enabled());
}

TEST_F(IceFixture, DurabilityChangesKeepTheirBoundsAndTheBlocksSize) {
    ice->durability = 99.5f;
    ice->AddDurability(2);
    EXPECT_FLOAT_EQ(ice->durability, 100);  // 101.5, clamped by the label's first step
    EXPECT_EQ(Label(), "100%");
    // Blanking the text first makes any later write to the label show up.
    ice->textIceLeft->SetText("");
    ice->AddDurability(5);
    EXPECT_FLOAT_EQ(ice->durability, 100);
    EXPECT_EQ(Label(), "") << "a full block takes no more and shows nothing";
    ice->SubstractDurability(70);
    EXPECT_FLOAT_EQ(ice->durability, 30);
    EXPECT_FLOAT_EQ(ice->transform().localScale().x, 0.3f);
    EXPECT_EQ(Label(), "30%");
    // 30 - 20.7 = 9.3, which would be a scale of 0.093 without the floor.
    ice->SubstractDurability(20.7f);
    EXPECT_FLOAT_EQ(ice->transform().localScale().y, 0.2f);  // the floor
    EXPECT_EQ(Label(), "9%");                                // truncated
    ice->SubstractDurability(50);
    EXPECT_FLOAT_EQ(ice->durability, 0);
}

TEST_F(IceFixture, TheLabelFadesInHoldsHalfASecondAndFadesOutAfterTheLastChange) {
    auto alpha = [&] { return ice->textIceLeft->color().a; };
    EXPECT_EQ(alpha(), 0);
    ice->SubstractDurability(1);
    w.Step(60);
    EXPECT_GE(alpha(), 1);
    // A steady melt keeps it up.
    for (int i = 0; i < 120; ++i) {
        // Each change has to restart the hold, since these 120 frames last two seconds, four times
        // the hold itself.
        ice->SubstractDurability(0.01f);
        w.Step();
        ASSERT_GE(alpha(), 1);
    }
    // 28 frames are 0.47 s, just inside the half second; the 70 after them cover the rest of the
    // hold and the whole fade.
    w.Step(28);
    EXPECT_GE(alpha(), 1);
    w.Step(70);
    EXPECT_EQ(alpha(), 0);
    EXPECT_EQ(ice->textIceLeft->color().r, ice->textIceColor.r);
}

TEST_F(IceFixture, TheLabelSitsAboveTheBlockOnWholeUnitsHalvesToEven) {
    GameObject& flat = w.world.scene.CreateObject("FlatLabelParent");
    // Under a plain parent at the origin the label's local position reads in the same units as the
    // block's.
    ice->textIceLeft->transform().SetParent(&flat.transform(), false);
    w.rig->SetEnabled(false);  // the rig would put the block back on the tether
    struct Case {
        Vector3 at;
        engine::Vector2 label;
    };
    // No offset applies yet: with 0.25 added, -3.5 would round to -3 instead of -4.
    for (Case c :
         {Case{{12.5f, -3.5f, 0}, {12, -4}}, Case{{13.5f, 2.4f, 0}, {14, 2}}, Case{{-0.6f, 0.5f, 0}, {-1, 0}}}) {
        ice->transform().SetPosition(c.at);
        w.Step();
        Vector3 p = ice->textIceLeft->transform().localPosition();
        EXPECT_EQ(p.x, c.label.x);
        EXPECT_EQ(p.y, c.label.y);
    }
    // Once the label has been shown it rides a quarter of the durability in hundredths higher.
    ice->SubstractDurability(0);
    // Taking away 0 shows the label without changing the durability, so the offset is 100 x 0.25 /
    // 100.
    EXPECT_FLOAT_EQ(ice->offset, 0.25f);
}

TEST_F(IceFixture, PickupsAreTakenByTheirTagAndSentToTheirDisplays) {
    engine::Transform* canvas = w.MakeText("Gauge")->transform().parent();
    GameObject& bar = engine::Ui::CreateObject(*canvas, "FuelBar");
    w.manager->fuelBar = &bar;
    std::vector<engine::Ref<GameObject>> images;
    // The order matters: a gem's id, 0 to 2, is also the index of its image.
    for (const char* name : {"ReqBlue", "ReqRed", "ReqGreen", "ReqIce"})
        images.emplace_back(&engine::Ui::CreateObject(*canvas, name));
    w.manager->gameReqImages = images;
    w.manager->takeFuel = true;
    struct Case {
        const char* tag;
        int id;
        engine::Transform* target;
        bool nonTarget;
    };
    for (Case c :
         {Case{"Fuel", 4, &bar.transform(), false}, Case{"GemBlue", 0, &images[0]->transform(), false},
          Case{"GemRed", 1, &images[1]->transform(), false}, Case{"GemGreen", 2, &images[2]->transform(), false},
          Case{"AddIce", 14, &ice->transform(), true}, Case{"Collectible", -1, nullptr, false}}) {
        GameObject& o = w.world.scene.CreateObject("Pickup");
        o.SetTag(c.tag);
        auto& sprite = o.AddComponent<engine::SpriteRenderer>();
        auto& collider = o.AddComponent<engine::CircleCollider2D>();
        auto& pickup = o.AddComponent<CollectiblesMovement>();
        // Starting at -1 tells an ignored pickup from a blue gem, whose id is 0.
        pickup.id = -1;
        ice->OnTriggerEnter2D(collider);
        ice->OnTriggerEnter2D(collider);  // both of the ice's colliders
        EXPECT_EQ(pickup.id, c.id) << c.tag;
        EXPECT_EQ(pickup.collected, c.id >= 0) << c.tag;
        EXPECT_EQ(pickup.target.Get(), c.target) << c.tag;
        EXPECT_EQ(pickup.nonTarget, c.nonTarget) << c.tag;
        EXPECT_EQ(sprite.sortingOrder(), c.id >= 0 ? 140 : 0) << c.tag;
    }
    EXPECT_FALSE(w.manager->takeFuel) << "fuel stops burning until the tank is refilled";
}

TEST_F(IceFixture, ChipsLeaveTheFieldAndArePushedOffTheBlock) {
    // The limits are the same up and down, unlike the asteroids' field, which reaches further
    // down.
    for (auto [x, y, gone] : {std::tuple{1.9f, 2.9f, false},
                              {2.1f, 0.0f, true},
                              {0.0f, -3.1f, true},
                              {-2.1f, 0.f, true},
                              {0.0f, 3.1f, true}})
        EXPECT_EQ(IceFragment::OutOfField(x, y), gone) << x << "," << y;
    GameObject& chip = w.world.scene.Instantiate(ice->IceFragment[0], nullptr, {0.3f, 0, 0});
    auto* body = chip.GetComponent<engine::Rigidbody2D>();
    // A drag the chip must drop in its first frame; left on, it would also slow the push measured
    // below.
    body->SetDrag(3);
    w.Step();
    EXPECT_EQ(body->drag(), 0);
    EXPECT_FALSE(body->freezeRotation());
    chip.GetComponent<IceFragment>()->OnCollisionStay2D(FlightWorld::Contact(ice->gameObject()));
    w.Step();
    // 1000 x 0.3 away from the block for one step of 0.02 s, on a chip of mass 1.
    EXPECT_NEAR(body->velocity().x, 1000 * 0.3f * 0.02f, 1e-3);
    EXPECT_NEAR(body->velocity().y, 0, 1e-4);
    // The Ref turns false when the chip is destroyed, where the plain reference would dangle.
    engine::Ref<GameObject> ref(&chip);
    chip.transform().SetPosition({2.05f, 0, 0});
    w.Step();
    EXPECT_FALSE(ref) << "gone once out of the field";
}

}  // namespace
}  // namespace floemark
