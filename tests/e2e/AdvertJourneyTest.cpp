// Rewarded adverts in the game's own scene, as a player meets them in the menu: the offer
// slides in, the advert plays to its end and is closed, the claim pays 200 and then 201;
// a configuration that makes adverts fail leaves no offer or closes the window cleanly.
#include <gtest/gtest.h>

#include "engine/platform/TestAdvertService.h"
#include "game/flow/GameRun.h"
#include "game/progression/Ads.h"

namespace floemark {
namespace {

using flowtest::GameRun;

const char* kProfile = R"({"objectId":"LOCAL","nickname":"Pilot","level":12,"money":100,"moneyTotal":100,"lang":"en"})";

// A network but no server: adverts can load.
std::string Config(const char* advert) { return std::string(R"({"testAdvert": ")") + advert + "\"}"; }

int Money(GameRun& run) { return run.host().State()["money"].get<int>(); }

TEST(AdvertJourney, TwoAdvertsWatchedToTheEndPay200Then201) {
    GameRun run(kProfile, 1, true, Config(""));
    run.ToMenu();
    for (int reward : {200, 201}) {
        const int before = Money(run);
        ASSERT_EQ(run.Run("seconds 1"), std::nullopt) << "the offer slides in";
        ASSERT_EQ(run.Run("tap ButtonAd"), std::nullopt);
        ASSERT_EQ(run.Run("wait window:WindowAdvert 3"), std::nullopt);
        ASSERT_EQ(run.Run("tap ButtonWatchAdvert"), std::nullopt);
        ASSERT_EQ(run.Run("seconds 6"), std::nullopt);
        ASSERT_EQ(run.Run(std::string("tap ") + engine::TestAdvertService::kCloseButtonName), std::nullopt);
        ASSERT_EQ(run.Run("tap ButtonClaimAdvert"), std::nullopt);
        ASSERT_EQ(run.Run("seconds 3"), std::nullopt) << "the coin flies to the counter";
        EXPECT_EQ(Money(run), before + reward);
        EXPECT_EQ(run.host().State()["windows"].size(), 0u) << "the window closes with the claim";
        // One advert is loaded at each load of the scene (after every flight); here the
        // next one is asked for at once.
        ASSERT_TRUE(Ads::Instance);
        Ads::Instance->rewardedAd->Load();
        Ads::Instance->ShowAdButton();
    }
}

TEST(AdvertJourney, AnAdvertThatFailsToLoadIsNeverOffered) {
    GameRun run(kProfile, 1, true, Config("fail-load"));
    run.ToMenu();
    ASSERT_EQ(run.Run("seconds 2"), std::nullopt);
    EXPECT_EQ(run.Run("tap ButtonAd"), "'ButtonAd' is off the screen");
}

TEST(AdvertJourney, AnAdvertThatFailsToShowClosesItsWindowAndPaysNothing) {
    GameRun run(kProfile, 1, true, Config("fail-show"));
    run.ToMenu();
    const int before = Money(run);
    ASSERT_EQ(run.Run("seconds 1"), std::nullopt);
    ASSERT_EQ(run.Run("tap ButtonAd"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowAdvert 3"), std::nullopt);
    ASSERT_EQ(run.Run("tap ButtonWatchAdvert"), std::nullopt);
    ASSERT_EQ(run.Run("seconds 2"), std::nullopt);
    EXPECT_EQ(run.host().State()["windows"].size(), 0u);
    EXPECT_EQ(Money(run), before);
    EXPECT_EQ(run.Run("tap ButtonClaimAdvert"), "'ButtonClaimAdvert' is not shown");
}

}  // namespace
}  // namespace floemark
