// Every button that pays or takes coins, pressed as an impatient player presses it: once,
// and then again, or on the button beside it, in each of the frames that follow. The
// first press acts; once its window has started to leave, nothing pressed in it acts.
#include <gtest/gtest.h>

#include <functional>

#include "app/sim/RenderCommands.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/TestAdvertService.h"
#include "game/flow/GameRun.h"
#include "game/progression/Ads.h"
#include "game/progression/Spaceship.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

// A finger far from the ones the tap command and the steering use.
constexpr int kFinger = 61;

engine::Vector2 Spot(GameRun& run, const std::string& name) {
    float x = 0, y = 0;
    auto why = TapTarget(run.host().scene(), name, x, y);
    EXPECT_EQ(why, std::nullopt) << name;
    return {x, y};
}

// A finger down on `at` in one frame and lifted in the next.
void Press(GameRun& run, engine::Vector2 at) {
    engine::ScriptedInput& input = *run.host().scriptedInput();
    input.SetTouch(kFinger, at, engine::TouchPhase::Began);
    run.Frames(1);
    input.SetTouch(kFinger, at, engine::TouchPhase::Ended);
    run.Frames(1);
}

struct Case {
    const char* what;
    std::string profile, config;
    // Brings the game to the button; the test then presses `first`, then `second` over
    // and over in the frames after.
    std::function<void(GameRun&)> reach;
    const char *first, *second;
    // What the game holds once everything has settled, and whether the scene has been
    // left for the station.
    int money, moneySpent;
    bool leaves = false;
};

void FailedRun(GameRun& run) {
    run.ToMenu();
    run.FlyMission();
    run.manager().run.fuelCurrent = 0.2f;
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    run.Frames(80);
}

void Docked(GameRun& run) {
    run.ToMenu();
    run.FlyMission();
    run.manager().environmentType = Environment::Normal;
    run.Arrive();
    run.ice().durability = 100;
    ASSERT_EQ(run.Run("wait docked 30"), std::nullopt);
    ASSERT_TRUE(run.Until([&] { return run.manager().rewardButtonClaim->activeSelf(); }, 5));
}

void BoosterShop(GameRun& run) {
    run.ToMenu();
    run.OpenMission();
    ASSERT_EQ(run.Run("tap BonusSelectShield"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowBuyBooster 3"), std::nullopt);
}

void ShipQuestion(GameRun& run) {
    run.ToMenu();
    ASSERT_EQ(run.Run("window WindowSpaceships"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowSpaceships 3"), std::nullopt);
    ASSERT_EQ(run.Run("tap SpaceshipLock1"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowBuySpaceship 3"), std::nullopt);
}

void AdvertWatched(GameRun& run) {
    run.ToMenu();
    ASSERT_EQ(run.Run("seconds 1"), std::nullopt);
    ASSERT_EQ(run.Run("tap ButtonAd"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowAdvert 3"), std::nullopt);
    ASSERT_EQ(run.Run("tap ButtonWatchAdvert"), std::nullopt);
    ASSERT_EQ(run.Run("seconds 6"), std::nullopt);
    ASSERT_EQ(run.Run(std::string("tap ") + engine::TestAdvertService::kCloseButtonName), std::nullopt);
}

TEST(PayingButtons, TheFirstPressActsAndNothingPressedInItsLeavingWindowDoes) {
    const std::string offline = R"({"offline": true})", advert = R"({"testAdvert": ""})";
    const Case cases[] = {
        {"back, then continue", Profile(5, 5000), offline, FailedRun, "ButtonBackToStation", "ButtonContinue", 5000, 0,
         true},
        {"back, then back", Profile(5, 5000), offline, FailedRun, "ButtonBackToStation", "ButtonBackToStation", 5000, 0,
         true},
        {"continue, then back", Profile(5, 5000), offline, FailedRun, "ButtonContinue", "ButtonBackToStation", 4000,
         1000},
        {"continue, then continue", Profile(5, 5000), offline, FailedRun, "ButtonContinue", "ButtonContinue", 4000,
         1000},
        {"claim, then claim", Profile(7, 0), offline, Docked, "ButtonClaim", "ButtonClaim", 207, 0},
        {"booster, then booster", Profile(15, 5000), offline, BoosterShop, "ButtonBuyBooster", "ButtonBuyBooster", 3940,
         1060},
        {"booster, then close", Profile(15, 5000), offline, BoosterShop, "ButtonBuyBooster",
         "WindowBuyBooster/Content/Close", 3940, 1060},
        {"ship, then ship", Profile(50, 25000), offline, ShipQuestion, "ButtonBuySpaceshipYes", "ButtonBuySpaceshipYes",
         15000, 10000},
        {"ship, then no", Profile(50, 25000), offline, ShipQuestion, "ButtonBuySpaceshipYes", "ButtonBuySpaceshipNo",
         15000, 10000},
        {"advert, then advert", Profile(12, 100), advert, AdvertWatched, "ButtonClaimAdvert", "ButtonClaimAdvert", 300,
         0},
        {"advert, then watch", Profile(12, 100), advert, AdvertWatched, "ButtonClaimAdvert", "ButtonWatchAdvert", 300,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run(c.profile, 1, true, c.config);
        c.reach(run);
        if (testing::Test::HasFatalFailure()) return;
        const engine::Vector2 first = Spot(run, c.first), second = Spot(run, c.second);
        engine::Ref<Manager> before(&run.manager());
        Press(run, first);
        for (int i = 0; i < 6; ++i) Press(run, second);
        ASSERT_EQ(run.Run("seconds 4"), std::nullopt);
        EXPECT_EQ(!before, c.leaves);
        EXPECT_EQ(run.player().money, c.money);
        EXPECT_EQ(run.player().moneySpent, c.moneySpent);
        EXPECT_EQ(run.player().money, run.player().moneyTotal - run.player().moneySpent);
    }
}

}  // namespace
}  // namespace floemark
