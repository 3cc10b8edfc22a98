// The booster shop of the mission window: prices and unlocks from the loaded level, the
// purchase window a booster of the row opens, buying packs of three, and the row's amounts.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/GameRun.h"
#include "game/progression/BonusGlobal.h"
#include "game/ui/TextNotUnlocked.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

// Tests the booster shop inside whole game runs: a profile is loaded, the menu reached, and taps
// sent by name open the purchase window and buy. Shop() reads BonusGlobal::Instance afresh at each
// call, so it follows whichever GameRun is alive. The shop's prices, unlocks and selection, the
// player's money and booster counts, and the texts of the row are the shared state compared.
// BoosterRow goes on to the mission window before each of its tests, because the row is used
// there.
BonusGlobal& Shop() { return *BonusGlobal::Instance; }

TEST(BoosterShop, PricesAndUnlocksComeFromTheLevelTheProfileLoadedWith) {
    struct Case {
        int level;
        std::array<int, 4> prices;
        std::array<bool, 4> unlocked;
    };
    // The prices fit a base of 1000, 900, 1200 and 800 plus 4 coins a level: at level 15 the first
    // is 1000 + 60 = 1060, at 44 it is 1000 + 176 = 1176. Levels 44 and 45 stand on either side of
    // the fourth booster's unlock.
    const Case cases[] = {{15, {1060, 960, 1260, 860}, {true, false, false, false}},
                          {44, {1176, 1076, 1376, 976}, {true, true, true, false}},
                          {45, {1180, 1080, 1380, 980}, {true, true, true, true}}};
    for (const Case& c : cases) {
        GameRun run(Profile(c.level));
        EXPECT_FALSE(Shop().bbPrice.has_value()) << "no prices before the profile";
        // Without prices the request has to be ignored, so the window stays closed.
        Shop().OpenBuyWindow(0);
        EXPECT_FALSE(Shop().bbWindow->isOpen);
        run.ToMenu();
        ASSERT_TRUE(Shop().bbPrice.has_value());
        EXPECT_EQ(*Shop().bbPrice, c.prices) << c.level;
        EXPECT_EQ(Shop().isBonusUnlocked, c.unlocked) << c.level;
        // A level gained in this scene changes nothing until the next one.
        run.player().level = 60;
        run.Frames(5);
        // At level 60 the same pattern would give 1240 for the first booster, so unchanged prices
        // show that nothing was worked out again.
        EXPECT_EQ(*Shop().bbPrice, c.prices);
    }
}

struct BoosterRow : ::testing::Test {
    // The coins are exactly the first booster's price at level 15, and two of the second are owned
    // so that the row shows both a count and a plus.
    GameRun run{Profile(15, 1060, R"("boosters":[0,2,0,0])")};
    Manager* m = nullptr;
    void SetUp() override {
        run.ToMenu();
        m = &run.manager();
        run.OpenMission();
    }
    std::vector<std::string> Amounts() const {
        std::vector<std::string> out;
        for (auto& t : m->wbsBoosters) out.push_back(t->text());
        return out;
    }
};

TEST_F(BoosterRow, BuyingTheShieldWithExactlyItsPriceLeavesNoCoinsAndThreeShields) {
    // A booster the player has none of shows "+" in place of a zero.
    EXPECT_EQ(Amounts(), (std::vector<std::string>{"+", "2", "+", "+"}));
    // Run gives nullopt when the command succeeded and a value when it could not be carried out.
    ASSERT_EQ(run.Run("tap BonusSelectShield"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowBuyBooster 3"), std::nullopt);
    EXPECT_TRUE(GameRun::IsOpen(m->windowBeforeStart)) << "the shop opens over the mission window";
    EXPECT_TRUE(Shop().bbImage[0]->activeSelf());
    EXPECT_FALSE(Shop().bbImage[1]->activeSelf());
    EXPECT_EQ(Shop().bbPriceText->text(), "1 060");
    ASSERT_EQ(run.Run("tap ButtonBuyBooster"), std::nullopt);
    EXPECT_EQ(run.player().money, 0);
    EXPECT_EQ(run.player().moneySpent, 1060);
    EXPECT_EQ(run.player().boosters[0], 3);
    // Read with no frame in between: the bought boosters have to be in the stored profile by the
    // time the tap returns.
    EXPECT_EQ(run.Stored().boosters[0], 3);
    EXPECT_EQ(Amounts()[0], "3");
    // The window needs frames to close and the money text needs them to count down from 1 060 to
    // 0.
    run.Frames(60);
    EXPECT_FALSE(Shop().bbWindow->isOpen);
    EXPECT_EQ(m->moneyText->text(), "0");
    EXPECT_EQ(run.Stored().money, 0);
}

// A locked booster cannot be chosen, and a tap on its lock gets the answer every locked
// button gives (the error sound and the not-unlocked note); too few coins buy nothing and
// the purchase says so.
TEST_F(BoosterRow, ALockedBoosterAnswersATapAndTooFewCoinsBuyNothing) {
    auto* explode = run.host().scene().Find("BonusSelectExplode");
    ASSERT_NE(explode, nullptr);
    EXPECT_FALSE(explode->GetComponent<engine::Button>()->interactable());
    EXPECT_TRUE(explode->GetComponent<BonusSelect>()->go_locked->activeSelf());
    EXPECT_TRUE(run.host().scene().FindObjectsOfType<TextNotUnlocked>().empty());
    // The tap goes to the lock, a child of its own, because the button under it is not
    // interactable.
    ASSERT_EQ(run.Run("tap BonusSelectExplode/Locked"), std::nullopt);
    EXPECT_EQ(run.host().scene().FindObjectsOfType<TextNotUnlocked>().size(), 1u) << "the lock answers the tap";
    EXPECT_FALSE(Shop().bbWindow->isOpen) << "and opens nothing";
    EXPECT_FALSE(run.host().scene().Find("BonusSelectShield")->GetComponent<BonusSelect>()->go_locked->activeSelf());
    // One coin short of 1060. The total is lowered too, so that money stays equal to moneyTotal
    // less moneySpent.
    run.player().money = 1059;
    run.player().moneyTotal = 1059;
    ASSERT_EQ(run.Run("tap BonusSelectShield"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowBuyBooster 3"), std::nullopt);
    run.Frames(1);
    EXPECT_TRUE(run.host().scene().Find("ButtonBuyBooster")->transform().Find("WhyNot")->gameObject().activeSelf())
        << "it says why before it is pressed";
    ASSERT_EQ(run.Run("tap ButtonBuyBooster"), std::nullopt);
    run.Frames(30);
    EXPECT_TRUE(Shop().bbWindow->isOpen);
    EXPECT_EQ(run.player().money, 1059);
    EXPECT_EQ(run.player().boosters[0], 0);
}

TEST_F(BoosterRow, DeselectingShowsEveryButtonsOwnCountWhateverOrderTheyRegisteredIn) {
    ASSERT_EQ(Shop().allBonusButtons.size(), 4u);
    // With the list reversed, a button that took its count by list position would be wrong: the
    // row would read 1, 5, 2, 0. Each button has to use its own booster's index.
    std::reverse(Shop().allBonusButtons.begin(), Shop().allBonusButtons.end());
    run.player().boosters = {0, 2, 5, 1};
    Shop().isBonusSelected = {true, true, false, false};
    Shop().DeselectAllBonus();
    // Deselecting writes the bare count, so none reads "0" here; RefreshButtons below turns that
    // into "+".
    EXPECT_EQ(Amounts(), (std::vector<std::string>{"0", "2", "5", "1"}));
    for (auto& b : Shop().allBonusButtons) EXPECT_EQ(b->image_button->color(), engine::Color(0.7f, 0.7f, 0.7f, 1));
    EXPECT_EQ(Shop().isBonusSelected, (std::array<bool, 4>{}));
    Shop().RefreshButtons();
    EXPECT_EQ(Amounts(), (std::vector<std::string>{"+", "2", "5", "1"}));
}

TEST_F(BoosterRow, ASelectedBoosterShowsGreenWhenItsButtonIsShownAgain) {
    Shop().isBonusSelected[0] = true;
    engine::GameObject* shield = run.host().scene().Find("BonusSelectShield");
    // The flag was set without a tap, so nothing has coloured the button yet. Hiding and showing
    // it makes it take its colour from isBonusSelected again.
    shield->SetActive(false);
    shield->SetActive(true);
    EXPECT_EQ(shield->GetComponent<BonusSelect>()->image_button->color(), engine::Color(0.2f, 0.8f, 0.2f, 1));
}

}  // namespace
}  // namespace floemark
