// The run's rules on their own, without a scene: the distance, the tank, the
// requirements and the reasons a run ends for.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/rules/Missions.h"
#include "game/rules/RunState.h"

namespace floemark {
namespace {

// Drives RunState by hand, frame by frame at a sixtieth of a second, and compares what it holds
// afterwards. Fly and Burn change the distance and the tank, and Settle follows them to close the
// step; CatchGem and LandGem work on two separate gem counts, the real one and the one on the
// screen. When a run ends, RequirementsMet and Reasons judge it, and Continue takes those reasons
// to carry it on. Mission fills the requirement slots in the order blue, red, green, ice.
constexpr float kFrame = 1.0f / 60;

// A mission that asks for `blue`, `red` and `green` gems and at least `ice` percent.
RunState Mission(int blue, int red, int green, int ice) {
    RunState r;
    // The slots have to exist before the loop writes to them, as a new RunState has none.
    r.ResetRequirements(kRequirementSlots);
    const int wanted[] = {blue, red, green, ice};
    for (std::size_t j = 0; j < kRequirementSlots; ++j) {
        // A wanted amount of 0 leaves the slot switched off, so it can neither fail the mission
        // nor be given as a reason.
        r._reqEnabled[j] = wanted[j] > 0;
        r.reqValues[j] = wanted[j];
        // Only gems have a second count for the screen; the ice slot has none.
        if (j < kGemKinds) r.reqValuesFake[j] = wanted[j];
    }
    return r;
}

TEST(RunState, TheDistanceCountsDownToExactlyZeroInAMissionAndUpInAnEndlessRun) {
    for (bool endless : {false, true}) {
        RunState r;
        r.targetKilometers = 1000;
        // The target has to be set first, because a mission starts its countdown from it; an
        // endless run starts at 0. The second argument tells whether the run is being continued.
        r.StartDistance(endless, false);
        ASSERT_EQ(r.currentKilometers, endless ? 0.0f : 1000.0f);
        // The first ship at full speed: 800 km a second.
        for (int i = 0; i < 60; ++i) {
            r.Fly(kFrame, RigTopSpeed(1), 1, endless);
            r.Settle();
        }
        if (endless) {
            EXPECT_NEAR(r.currentKilometers, KilometresPerSecond(4, 1), 0.5f);
        } else {
            // One second at 800 km leaves 200 of the 1000. The half kilometre allows for the
            // rounding of sixty added frames.
            EXPECT_NEAR(r.currentKilometers, 200, 0.5f);
            EXPECT_FALSE(r.Arrived());
            EXPECT_TRUE(r.NearGoal()) << "within 1 500 km nothing new comes";
            // Half a second more would cover 400 km with only 200 left, so without a stop the
            // distance would end at -200.
            for (int i = 0; i < 30; ++i) {
                r.Fly(kFrame, RigTopSpeed(1), 1, endless);
                r.Settle();
            }
            EXPECT_EQ(r.currentKilometers, 0.0f) << "stops at 0, never below";
            EXPECT_TRUE(r.Arrived());
        }
    }
    // An endless run flown on after a continue keeps its kilometres.
    RunState r;
    r.currentKilometers = 5432;
    r.StartDistance(true, true);
    EXPECT_EQ(r.currentKilometers, 5432.0f);
}

TEST(RunState, TheTankBurnsOnlyWhileItMayAndBurnsAgainOnceARefillPassesNinetyNine) {
    RunState r;
    r.fuelCurrent = 90;
    // While this is false Burn takes nothing. Settle sets it again only when the tank is above 99,
    // so a refill is not eaten up while it runs.
    r.takeFuel = false;
    r.Burn(1, 5);
    r.Settle();
    EXPECT_EQ(r.fuelCurrent, 90.0f) << "a refill under way: no burn";
    r.fuelCurrent = 99;
    r.Settle();
    EXPECT_FALSE(r.takeFuel) << "99 is not past 99";
    r.fuelCurrent = 99.5f;
    r.Settle();
    EXPECT_TRUE(r.takeFuel);
    r.Burn(1, 5);
    // One second at 5 units takes 99.5 to 94.5, now that burning is allowed again.
    EXPECT_FLOAT_EQ(r.fuelCurrent, 94.5f);
}

TEST(RunState, TheTankStaysWithinEmptyAndFullAndRunningDryEndsTheRun) {
    struct Case {
        float before, after;
        bool dry;
    };
    // An overfull tank is cut to 100. Only a value below zero counts as running dry, and it is
    // then set to 0; as exactly 0 is not dry, settling the same tank again does not report a
    // second end.
    const Case cases[] = {
        {50, 50, false}, {100, 100, false}, {130, 100, false}, {0, 0, false}, {-0.01f, 0, true},
    };
    for (const Case& c : cases) {
        RunState r;
        r.fuelCurrent = c.before;
        EXPECT_EQ(r.SettleTank(), c.dry) << c.before;
        EXPECT_EQ(r.fuelCurrent, c.after) << c.before;
    }
    RunState r;
    // Comparisons with NaN are false, so the test for a tank below zero does not hold.
    r.fuelCurrent = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(r.SettleTank()) << "a tank that reads no number is not taken for an empty one";
}

TEST(RunState, ARefillFillsAHundredUnitsASecondAndEndsFull) {
    RunState r;
    r.fuelCurrent = 40;
    int frames = 0;
    // Refill returns true on the call that fills the tank, and that call is not counted. At 100/60
    // units a frame, 60 units take 36 calls, hence the tolerance of one.
    while (!r.Refill(kFrame)) {
        ASSERT_LE(r.fuelCurrent, r.fuelMax) << frames;
        ++frames;
    }
    EXPECT_EQ(r.fuelCurrent, r.fuelMax);
    EXPECT_NEAR(frames, 36, 1) << "60 units at 100 a second";
}

TEST(RunState, AGemCountsAtItsCatchAndOnTheScreenAsItLands) {
    RunState r = Mission(0, 2, 0, 0);
    r.CatchGem(1);
    EXPECT_EQ(r.reqValues[1], 1);
    EXPECT_EQ(r.reqValuesFake[1], 2) << "still in the air";
    EXPECT_TRUE(r.LandGem(1));
    EXPECT_EQ(r.reqValuesFake[1], 1);
    r.CatchGem(1);
    // The third catch for two wanted gems: the count stays at 0 and does not go negative.
    r.CatchGem(1);
    EXPECT_EQ(r.reqValues[1], 0) << "never below zero";
    EXPECT_TRUE(r.LandGem(1));
    EXPECT_FALSE(r.LandGem(1)) << "nothing more to show";
    EXPECT_EQ(r.reqValuesFake[1], 0);
    // Kinds that are no gems change nothing.
    for (int kind : {-1, 3, 4, 5, 100}) {
        RunState other = Mission(1, 1, 1, 50);
        other.CatchGem(kind);
        EXPECT_EQ(other.reqValues, (std::vector<int>{1, 1, 1, 50})) << kind;
    }
}

TEST(RunState, AnArrivalMeetsTheMissionWithNoGemLeftAndAtLeastTheIceAskedFor) {
    struct Case {
        const char* what;
        RunState run;
        float ice;
        bool met;
    };
    const Case cases[] = {
        {"nothing asked", Mission(0, 0, 0, 0), 0, true},
        {"all gems caught", Mission(0, 0, 0, 0), 35, true},
        {"a red gem left", Mission(0, 1, 0, 0), 100, false},
        {"ice as asked", Mission(0, 0, 0, 40), 40, true},
        {"ice a little short", Mission(0, 0, 0, 40), 39.9f, false},
        {"no slots at all", RunState{}, 0, true},
    };
    // The ice is compared unrounded, so 39.9 does not pass for 40, while exactly 40 does. A run
    // without slots has nothing to fail and must be judged without reading an entry.
    for (const Case& c : cases) EXPECT_EQ(c.run.RequirementsMet(c.ice), c.met) << c.what;
}

TEST(RunState, TheEndsReasonsAreTheGemsStillWantedTheIceAndTheFuel) {
    struct Case {
        const char* what;
        RunState run;
        float ice, fuel;
        std::array<bool, kEndReasons> notMet;
        std::array<int, kEndReasons> shown;
    };
    // The reasons stand in the order blue, red, green, ice, fuel. Ice at 0 is a reason even if the
    // mission asked for none. The shown ice is cut to a whole number, so 49.7 reads 49 and not the
    // 50 that was required. Fuel of 25 already counts as a reason here, 80 does not, and its shown
    // value stays 0.
    const Case cases[] = {
        {"the ice broke", Mission(0, 0, 0, 0), 0, 80, {false, false, false, true, false}, {0, 0, 0, 0, 0}},
        {"too little ice", Mission(0, 0, 0, 50), 49.7f, 80, {false, false, false, true, false}, {0, 0, 0, 49, 0}},
        {"gems left", Mission(3, 0, 1, 0), 90, 80, {true, false, true, false, false}, {3, 0, 1, 0, 0}},
        {"the tank nearly dry", Mission(0, 0, 0, 0), 90, 25, {false, false, false, false, true}, {}},
        {"everything", Mission(1, 2, 3, 50), 0, 0, {true, true, true, true, true}, {1, 2, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        // The cases are const, so the tank is set on a copy.
        RunState r = c.run;
        r.fuelCurrent = c.fuel;
        const EndReasons reasons = r.Reasons(c.ice, 5);
        EXPECT_EQ(reasons.notMet, c.notMet) << c.what;
        EXPECT_EQ(reasons.shown, c.shown) << c.what;
        const std::array<bool, kEndReasons> every{true, true, true, true, true};
        EXPECT_EQ(reasons.All(), c.notMet == every) << c.what;
    }
    // A gem count that the mission does not ask for is no reason.
    RunState r = Mission(0, 0, 0, 0);
    // Four gems are left in a slot that is switched off; the reason has to follow the switch and
    // not the count alone.
    r.reqValues[0] = 4;
    r.fuelCurrent = 100;
    EXPECT_FALSE(r.Reasons(90, 5).notMet[0]);
}

TEST(RunState, AContinueLengthensAMissionAndFillsATankThatRanDry) {
    struct Case {
        bool endless, fuel;
        float kmAfter;
        int targetAfter;
        float fuelAfter;
    };
    // A mission gets 6400 km more: 1500.5 becomes 7900.5, and the target is replaced by that
    // length cut to 7900, not added to the old 26000. An endless run keeps both numbers. The tank
    // is filled only if fuel was among the reasons; otherwise its 3 units stay.
    const Case cases[] = {
        {false, false, 1500.5f + 6400, 7900, 3},
        {false, true, 1500.5f + 6400, 7900, 100},
        {true, true, 1500.5f, 26000, 100},
    };
    for (const Case& c : cases) {
        RunState r;
        r.currentKilometers = 1500.5f;
        r.targetKilometers = 26000;
        r.fuelCurrent = 3;
        EndReasons reasons;
        // This one reason decides about the refill, whatever the tank holds.
        reasons.notMet[kFuelReason] = c.fuel;
        r.Continue(reasons, ContinueKilometres(RigTopSpeed(1), 1), c.endless);
        EXPECT_EQ(r.currentKilometers, c.kmAfter) << c.endless << c.fuel;
        EXPECT_EQ(r.targetKilometers, c.targetAfter) << c.endless << c.fuel;
        EXPECT_EQ(r.fuelCurrent, c.fuelAfter) << c.endless << c.fuel;
    }
}

}  // namespace
}  // namespace floemark
