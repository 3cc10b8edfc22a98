// The game manager's per-frame step: kilometres, fuel, the gauge and the counter.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Missions.h"
#include "game/progression/Ships.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using testing_support::GameTestWorld;

// Listed in the order fuelBarColor expects: full, half, low.
const engine::Color kFull{0, 1, 0, 1}, kHalf{1, 1, 0, 1}, kLow{1, 0, 0, 1};

// Builds only the objects the frame step touches, without the real scene, so a test can set a
// field of the manager and see the effect after a single step.
struct FrameFixture : ::testing::Test {
    GameTestWorld w;
    Manager* m = nullptr;
    engine::AudioSource* engineSound = nullptr;
    engine::Image* bar = nullptr;

    void SetUp() override {
        m = w.manager;
        m->kilometersCounterLabel = w.MakeText("Counter");
        m->fuelTextLeft = w.MakeText("FuelLeft");
        bar = &engine::Ui::CreateImage(*w.canvasRoot, "FuelBar", {14, 50});
        m->fuelBar = &bar->gameObject();
        m->fuelBarColor = {kFull, kHalf, kLow};
        engineSound = &w.world.scene.CreateObject("AudioSpaceshipEngine").AddComponent<engine::AudioSource>();
        m->fuelCurrent = 100;
        w.Step();  // start-up caches the gauge and finds the engine sound
    }
    // Steering at a given speed on a given ship.
    void Fly(float speed, int ship) {
        // The selected ship is static and so outlives a test; a test that depends on ship values
        // has to call Fly first.
        Spaceship::selected = ship;
        // The limit is the ship's Speed + 3, as after a real take-off. Calling Fly with that same
        // sum therefore means full speed, and Fly with 0 a ship at rest that is steered.
        m->shipMaximumSpeed = Spaceship::Table()[static_cast<size_t>(ship)].Speed + 3;
        m->shipCurrentSpeed = speed;
        m->canControlUpDownMovement = true;
    }
};

TEST_F(FrameFixture, AtFullSpeedAShipCoversTwoHundredTimesSpeedTimesSpeedPlusThreeKilometresASecond) {
    // Worked for ship 0 with Speed 1: 200 * 1 * 4 = 800 km in a second. Sixty steps make up that
    // second, and the tolerance is a thousandth of the result, enough for the rounding of sixty
    // float additions.
    for (int ship : {0, 2, 4}) {
        float s = Spaceship::Table()[static_cast<size_t>(ship)].Speed;
        Fly(s + 3, ship);
        m->isEndlessMode = true;
        m->currentKilometers = 0;
        // Burning is switched off so that fuel cannot influence the flight while the distance is
        // measured.
        m->takeFuel = false;
        w.Step(60);
        EXPECT_NEAR(m->currentKilometers, 200 * s * (s + 3), 200 * s * (s + 3) * 1e-3) << ship;
    }
}

// The server bounds what play reaches by the kilometres a second that its table gives each
// ship (KilometresPerSecond at the ship's top speed): the frame flies that far, on every
// ship, counting a mission down and an endless run up.
TEST_F(FrameFixture, EveryShipFliesAsFarASecondAsTheServersTableSays) {
    for (size_t ship = 0; ship < kShipCount; ++ship) {
        const float s = kShipStats[ship].Speed;
        // The expected rate comes from the shared function and kShipStats, not from a number
        // written here. If the frame's formula or the shared one changes alone, this test fails.
        const float perSecond = KilometresPerSecond(RigTopSpeed(s), s);
        for (const bool endless : {true, false}) {
            Fly(RigTopSpeed(s), static_cast<int>(ship));
            m->isEndlessMode = endless;
            // A mission counts down and stops at 0, so it starts far enough away that a full
            // second of flight is not cut short.
            const float start = endless ? 0 : 100000;
            m->currentKilometers = start;
            m->takeFuel = false;
            w.Step(60);
            const float flown = endless ? m->currentKilometers : start - m->currentKilometers;
            EXPECT_NEAR(flown, perSecond, perSecond * 1e-3) << "ship " << ship << (endless ? ", endless" : ", mission");
        }
    }
}

TEST_F(FrameFixture, AMissionCounterStopsAtExactlyZeroThenShowsADash) {
    // Ship 0 at speed 4 flies 800 km a second, about 13.3 km a frame. That is more than the 10 km
    // left, so this one step would go below zero without the stop.
    Fly(4, 0);
    m->currentKilometers = 10;
    w.Step();
    EXPECT_EQ(m->currentKilometers, 0.0f);
    EXPECT_EQ(m->kilometersCounterLabel->text(), "10");  // written before this frame's flight
    w.Step();
    EXPECT_EQ(m->kilometersCounterLabel->text(), "-");
    m->currentKilometers = 12345.4f;
    w.Step(0);
    // At speed 0 the distance stays at 12345.4 during the step, so the label can be compared
    // exactly; the fraction is not shown.
    m->shipCurrentSpeed = 0;
    w.Step();
    EXPECT_EQ(m->kilometersCounterLabel->text(), "12 345");
}

TEST_F(FrameFixture, TheCounterShowsItsNumberOnlyWhileThePlayerSteers) {
    // Take-off, docking and the end-of-run window keep the distance left, but only a
    // dash shows; steering brings the number.
    struct Case {
        const char* phase;
        bool steering, ended;
        float km;
        const char* shown;
    };
    const Case cases[] = {
        {"take-off", false, false, 46475, "-"},   {"flight", true, false, 46475, "46 475"},
        {"docking", false, false, 1200, "-"},     {"ended", false, true, 44662, "-"},
        {"flight, arrived", true, false, 0, "-"}, {"endless flight", true, false, 5, "5"},
    };
    // The cases share one manager, so each sets every field the label depends on. Speed 0 keeps
    // the distance from moving during the step.
    for (const Case& c : cases) {
        m->canControlUpDownMovement = c.steering;
        m->isEnd = c.ended;
        m->shipCurrentSpeed = 0;
        m->currentKilometers = c.km;
        w.Step();
        EXPECT_EQ(m->kilometersCounterLabel->text(), c.shown) << c.phase;
    }
}

TEST_F(FrameFixture, FuelBurnsAtTheShipsRateEvenAtRestWhileSteering) {
    Fly(0, 0);
    m->takeFuel = true;
    m->fuelCurrent = 90;
    w.Step(60);
    EXPECT_NEAR(m->fuelCurrent, 90 - 5, 0.01);  // ship 0 burns 5 units a second
    // The engine's pitch runs from 0.4 at rest to 2.2 at full speed; the check after the next step
    // covers the upper end.
    EXPECT_NEAR(engineSound->pitch, 0.4f, 1e-6);
    m->shipCurrentSpeed = m->shipMaximumSpeed;
    w.Step();
    EXPECT_NEAR(engineSound->pitch, 2.2f, 1e-5);
}

TEST_F(FrameFixture, TheGaugeColourChangesBelowTenAndBelowFiftyPercent) {
    // Both limits belong to the higher colour: exactly 10 is already half and exactly 50 is
    // already full.
    const std::pair<float, engine::Color> cases[] = {
        {9.99f, kLow}, {10, kHalf}, {49.99f, kHalf}, {50, kFull}, {100, kFull}};
    for (auto [fuel, colour] : cases) {
        m->fuelCurrent = fuel;
        // Called directly and not through a step, so no fuel burns between setting the value and
        // reading the colour.
        m->FuelControl();
        EXPECT_EQ(bar->color(), colour) << fuel;
    }
    m->fuelCurrent = 50;
    m->FuelControl();
    EXPECT_EQ(m->fuelTextLeft->text(), "50%");
    // The full bar is 50 high, so half a tank gives 25. Moving the centre down by 12.5, half of
    // the lost height, keeps the lower edge in place while the bar shrinks from the top.
    EXPECT_EQ(engine::Ui::Rect(*bar).size(), engine::Vector2(14, 25));
    EXPECT_EQ(engine::Ui::Rect(*bar).localPosition().y, -12.5f);
}

TEST_F(FrameFixture, BurningResumesOnceARefillPassesNinetyNine) {
    Fly(0, 0);
    m->takeFuel = false;
    // Exactly 99 is not enough: after ten frames the tank is unchanged, so burning has not
    // resumed.
    m->fuelCurrent = 99;
    w.Step(10);
    EXPECT_EQ(m->fuelCurrent, 99.0f);
    m->fuelCurrent = 99.5f;
    w.Step();
    EXPECT_TRUE(m->takeFuel);
    w.Step();
    EXPECT_LT(m->fuelCurrent, 99.5f);
}

TEST_F(FrameFixture, AnEmptyTankEndsTheRunOnce) {
    Fly(4, 0);
    w.player().level = 3;
    m->takeFuel = true;
    // Ship 0 burns 5 units a second, about 0.083 a frame, so one step uses more than the 0.01
    // left. The tank must then read exactly 0 and not a negative amount.
    m->fuelCurrent = 0.01f;
    w.Step();
    EXPECT_TRUE(m->isEnd);
    EXPECT_FALSE(m->canControlUpDownMovement);
    EXPECT_EQ(m->fuelCurrent, 0.0f);
}

TEST(MissionLength, FollowsTheLevelInSinglePrecision) {
    // The lengths are compared as exact integers, so a change of precision or rounding in the
    // formula shows up here. Level 10's value is the one the mission window prints as 35 355 km.
    EXPECT_EQ(Manager::MissionLength(1), 26252);
    EXPECT_EQ(Manager::MissionLength(10), 35355);
    EXPECT_EQ(Manager::MissionLength(50), 85381);
}

}  // namespace
}  // namespace floemark
