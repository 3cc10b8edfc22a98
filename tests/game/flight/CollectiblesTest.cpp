// Collectibles: the drift with the flight, the collection that flies to the display and
// pays once by kind, the target's pulse, the vanish of a gem no longer needed, and the
// fuel marker.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/flight/BonusMaterialize.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/FlightWorld.h"
#include "game/flight/FuelIndicator.h"

namespace floemark {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing_support::FlightWorld;

// A flight at speed 4 with four requirement images of its own. Index 1 is red in the prefabs, the
// images and both counters, and five red gems are needed at the start, so a test can follow one
// gem from pickup to display.
struct CollectFixture : ::testing::Test {
    FlightWorld w;
    Manager* m = nullptr;
    GameObject* redImage = nullptr;
    engine::Text* redCount = nullptr;

    void SetUp() override {
        m = w.manager;
        w.Step();
        w.Fly(4);
        // The text is made just to reach its parent, which serves as the canvas for the images
        // below.
        engine::Transform& canvas = *w.MakeText("Anything")->transform().parent();
        // The manager's own images are replaced by four built in the order blue, red, green, ice.
        // That order must match the counters, as a gem's id picks the entry in both.
        m->gameReqImages.clear();
        for (const char* name : {"ReqBlue", "ReqRed", "ReqGreen", "ReqIce"}) {
            GameObject& image = engine::Ui::CreateObject(canvas, name);
            engine::Ui::CreateText(image.transform(), "Count", "", 8, {20, 10});
            m->gameReqImages.emplace_back(&image);
        }
        redImage = m->gameReqImages[1].Get();
        redCount = redImage->GetComponentInChildren<engine::Text>();
        // reqValues is what is still needed and drops at the pickup; reqValuesFake is what the
        // display shows and drops when the gem arrives.
        m->run.reqValues = {0, 5, 0, 0};
        m->run.reqValuesFake = {0, 5, 0, 0};
    }
    CollectiblesMovement& Gem(int colour, Vector3 at) {
        GameObject& o =
            w.world.scene.Instantiate(m->reqCollectible[static_cast<size_t>(colour)], m->collectiblesParent.Get());
        o.transform().SetLocalPosition(at);
        return *o.GetComponent<CollectiblesMovement>();
    }
    // The id and the target are set before Destroy, which starts the collection and needs to know
    // what to pay and where to fly.
    void Take(CollectiblesMovement& c, int id, engine::Transform* target) {
        c.id = id;
        c.target = target;
        c.Destroy();
    }
    // Frames until the object is gone, at most `limit`.
    int FramesUntilGone(GameObject& o, int limit) {
        // The reference turns false once the object is gone, so it can be tested after the step
        // without touching a dead object. The result counts from 1, and -1 means the object
        // outlived the limit.
        engine::Ref<GameObject> ref(&o);
        for (int i = 1; i <= limit; ++i) {
            w.Step();
            if (!ref) return i;
        }
        return -1;
    }
};

TEST_F(CollectFixture, UntakenCollectiblesDriftUpAFifthOfTheFlightSpeedAndLeaveAtTheTop) {
    CollectiblesMovement& gem = Gem(0, {0.5f, -1, 0});
    w.Step(60);
    // At flight speed 4 the drift is 0.8 units a second, so 60 frames bring the gem from -1 to
    // -0.2. With the speed at zero it must then stay at -0.2.
    EXPECT_NEAR(gem.transform().position().y, -1 + 4.0f / 5, 1e-3);
    EXPECT_NEAR(gem.transform().position().x, 0.5f, 1e-6);
    m->shipCurrentSpeed = 0;
    w.Step(60);
    EXPECT_NEAR(gem.transform().position().y, -0.2f, 1e-3) << "no flight, no drift";
    // Just past the upper limit, where the next step must remove it.
    gem.transform().SetLocalPosition({0.5f, 4.55f, 0});
    EXPECT_EQ(FramesUntilGone(gem.gameObject(), 2), 1);
}

TEST_F(CollectFixture, ATakenGemFliesAcceleratingToItsImageCountsAtOnceAndShowsOnArrival) {
    CollectiblesMovement& gem = Gem(1, {0, -1, 0});
    w.Step();
    Take(gem, 1, &redImage->transform());
    gem.Destroy();  // a second call changes nothing
    // The need falls from 5 to 4 once despite the second Destroy, while the shown value still
    // waits at 5 for the arrival.
    EXPECT_EQ(m->run.reqValues[1], 4);
    EXPECT_EQ(m->run.reqValuesFake[1], 5);
    auto* body = gem.GetComponent<engine::Rigidbody2D>();
    const float speed0 = body->velocity().Length();
    EXPECT_NEAR(speed0, 2, 1e-4) << "the flight starts at two units a second";
    w.Step(10);
    // After ten frames the speed is 2 times 1.01 to the tenth, about 2.21.
    EXPECT_NEAR(body->velocity().Length(), 2 * std::pow(1.01f, 10.0f), 1e-3) << "one percent a frame";
    int arrived = -1;
    for (int i = 0; i < 600 && arrived < 0; ++i) {
        w.Step();
        // A scale of zero marks the arrival. The object lives on, hidden, until the image's pulse
        // is over, so its transform can still be read here.
        if (gem.transform().localScale().x == 0) arrived = i;
    }
    ASSERT_GE(arrived, 0);
    EXPECT_EQ(m->run.reqValues[1], 4);
    EXPECT_EQ(m->run.reqValuesFake[1], 4);
    EXPECT_EQ(redCount->text(), "4");
    // The image pulses to 1.1 and back within 32 frames, then the gem is gone.
    float peak = 1;
    engine::Ref<GameObject> ref(&gem.gameObject());
    // The loop also ends when the gem goes, and 40 frames leave some room beyond the pulse.
    for (int i = 0; i < 40 && ref; ++i) {
        w.Step();
        peak = std::max(peak, redImage->transform().localScale().x);
    }
    EXPECT_FALSE(ref);
    EXPECT_NEAR(peak, 1.1f, 1e-3);
    EXPECT_EQ(redImage->transform().localScale(), Vector3(1, 1, 1));
}

TEST_F(CollectFixture, CountersNeverGoBelowZeroAndANonCollectiblePaysNothing) {
    m->run.reqValues[1] = 0;
    m->run.reqValuesFake[1] = 0;
    CollectiblesMovement& late = Gem(1, {0, 0, 0});
    CollectiblesMovement& dummy = Gem(1, {0.5f, 0, 0});
    dummy.nonCollectible = true;
    w.Step();
    // This gem is taken while nothing is needed. The counters are raised to 3 right after, so a
    // payment on its arrival would show as a 2.
    Take(late, 1, nullptr);
    m->run.reqValues[1] = m->run.reqValuesFake[1] = 3;
    Take(dummy, 1, &redImage->transform());
    // Four seconds, enough for both gems to fly and be removed.
    w.Step(240);
    EXPECT_EQ(m->run.reqValues[1], 3);
    EXPECT_EQ(m->run.reqValuesFake[1], 3);
    EXPECT_EQ(w.CountTagged("GemRed"), 0) << "both flew, arrived and went";
}

TEST_F(CollectFixture, FuelRefillsTheTankOnArrival) {
    GameObject& fuel = w.world.scene.Instantiate(m->fuelPrefab, m->collectiblesParent.Get());
    w.Step();
    // The tank starts at 40 with takeFuel off, so the refill is not mixed with burning. The
    // expected 36 frames are 0.6 seconds, which at a hundred units a second adds 60.
    m->run.fuelCurrent = 40;
    m->run.takeFuel = false;
    Take(*fuel.GetComponent<CollectiblesMovement>(), 4, nullptr);
    // A hundred units a second up to the brim, where burning starts again.
    float most = 0;
    int full = -1;
    for (int i = 0; i < 60; ++i) {
        w.Step();
        most = std::max(most, m->run.fuelCurrent);
        if (full < 0 && m->run.fuelCurrent == m->run.fuelMax) full = i;
    }
    // The highest value seen must equal the maximum exactly, so the last step of the refill may
    // not overshoot.
    EXPECT_EQ(most, m->run.fuelMax);
    EXPECT_NEAR(full, 36, 2);
    EXPECT_TRUE(m->run.takeFuel);
}

TEST_F(CollectFixture, AnIcePickupRebuildsTheIceWithTenParticlesEvenWhenFullAndBlinksAway) {
    GameObject& refill = w.world.scene.Instantiate(m->reqCollectible[3], m->collectiblesParent.Get());
    w.Step();
    auto& c = *refill.GetComponent<CollectiblesMovement>();
    // Nothing has damaged the ice, so it is full when the pickup is taken, and the ten particles
    // must appear all the same.
    c.nonTarget = true;
    Take(c, 14, &w.ice->transform());
    EXPECT_EQ(w.world.scene.FindObjectsOfType<BonusMaterialize>().size(), 10u);
    // A blink of 0.2 seconds is 12 frames. A pickup still there after 30 gives -1 and fails this
    // check as well.
    EXPECT_GT(FramesUntilGone(refill, 30), 8) << "a blink of about 0.2 s";
}

TEST_F(CollectFixture, ASurplusGemVanishesWithoutPayingItsDecorationFirst) {
    CollectiblesMovement& gem = Gem(1, {0, -2, 0});
    w.Step();
    ASSERT_EQ(gem.transform().childCount(), 1);
    // The reference is taken while the child exists, so its removal can be seen later.
    engine::Ref<GameObject> decoration(&gem.transform().GetChild(0)->gameObject());
    gem.DestroyCollectible();
    EXPECT_FALSE(gem.GetComponent<engine::CircleCollider2D>()->enabled()) << "it can no longer be taken";
    // The decoration goes within the first 14 frames. The gem's own second of fading is counted
    // from here, not from the call.
    w.Step(14);
    EXPECT_FALSE(decoration);
    const int frames = FramesUntilGone(gem.gameObject(), 120);
    EXPECT_NEAR(frames, 60, 2) << "a second of fading and shrinking";
    // Both counters keep their 5, since a vanishing gem is not a collected one.
    EXPECT_EQ(m->run.reqValues[1], 5);
    EXPECT_EQ(m->run.reqValuesFake[1], 5);
}

TEST(FuelIndicator, AMarkerWithoutItsPickupGoesAtOnceAndOneThatReachedItToo) {
    testing_support::TestWorld world;
    GameObject& lonely = world.scene.CreateObject("Lonely");
    // This marker is never given a pickup, unlike the second one, which gets its target before the
    // first step.
    lonely.AddComponent<FuelIndicator>();
    GameObject& pickup = world.scene.CreateObject("Pickup");
    pickup.transform().SetLocalPosition({0, -3, 0});
    GameObject& marker = world.scene.CreateObject("Marker");
    marker.AddComponent<FuelIndicator>().SetFuel(&pickup.transform());
    engine::Ref<GameObject> lonelyRef(&lonely), markerRef(&marker);
    world.Step();
    EXPECT_FALSE(lonelyRef);
    EXPECT_TRUE(markerRef);
    // The marker now sits 0.05 from the pickup on both axes, about 0.07 away, which counts as
    // reached. On the first step it was three units off and had to stay.
    marker.transform().SetLocalPosition({0.05f, -2.95f, 0});
    world.Step();
    EXPECT_FALSE(markerRef);
}

}  // namespace
}  // namespace floemark
