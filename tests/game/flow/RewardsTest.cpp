// Rewards and coins: the countdown of the reward window and what the coin icon pays, the
// gift of every tenth level, the two coin routines that keep money = total - spent, the
// fuel refill and the in-flight booster buttons.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameRun.h"
#include "game/graphics/CanvasParticle.h"
#include "game/progression/BonusGlobal.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

// Both ends are included when the step lands on them, and the sign of the step sets the direction.
// A step of 0 with from at or above to would never end.
std::vector<int> Range(int from, int to, int step) {
    std::vector<int> out;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) out.push_back(v);
    return out;
}

TEST(RewardTally, CountsTheIceDownTickByTickAndPaysTheCoinPartWithTheLevelBonus) {
    // raisedLevel is the level after the mission, coinReward leaves the level bonus out and paid
    // includes it.
    struct Case {
        int ice;
        float speed;
        int raisedLevel;
        std::vector<int> counters;
        int coinReward, paid;
        bool doubled;
    };
    // Adds the final counter by hand, since the last tick may be shorter than the others: with 59
    // percent left the count goes 62, 60, 59.
    auto with = [](std::vector<int> v, int last) {
        v.push_back(last);
        return v;
    };
    // The coin part is ice times speed: 73 x 2 = 146, and the bonus of 12 makes 158. Intact ice
    // doubles it: 100 x 1.5 x 2 = 300, plus 30 is 330. The bigger the loss, the bigger the tick:
    // 27 lost go by ones, 41 by twos, 100 by fives.
    const Case cases[] = {
        {73, 2, 13, with(Range(99, 74, -1), 73), 146, 158, false},  // one percent a tick
        {0, 2, 5, with(Range(95, 5, -5), 0), 0, 4, false},          // only the level bonus
        {85, 3, 8, with(Range(99, 86, -1), 85), 255, 262, false},   // 15 lost: 15 ticks
        {59, 1, 2, with(Range(98, 60, -2), 59), 59, 60, false},     // 41 lost: 21 ticks
        {100, 1.5f, 31, {100}, 300, 330, true},                     // intact: double, shown as paid
    };
    for (const Case& c : cases) {
        Manager::RewardTally t = Manager::TallyReward(c.ice, c.speed, c.raisedLevel);
        EXPECT_EQ(t.counters, c.counters) << c.ice;
        EXPECT_EQ(t.coinReward, c.coinReward) << c.ice;
        EXPECT_EQ(t.coinReward + t.rewardLevel, c.paid) << c.ice;
        EXPECT_EQ(t.doubleReward, c.doubled) << c.ice;
        // The bonus is the number of the level just flown, one below the raised level.
        EXPECT_EQ(t.rewardLevel, c.raisedLevel - 1);
    }
}

// A mission flown to the dock with the ice at `ice` percent.
void Dock(GameRun& run, float ice) {
    run.ToMenu();
    run.FlyMission();
    run.manager().environmentType = Environment::Normal;  // neither melting nor growing on the way in
    run.Arrive();
    // The ice is set after the arrival, so nothing in the flight can change it, and before the
    // docking is waited for, so that the reward is reckoned from this figure.
    run.ice().durability = ice;
    // A failed ASSERT leaves only this helper; the calling test goes on and will fail on its own
    // checks.
    ASSERT_EQ(run.Run("wait docked 30"), std::nullopt);
}

TEST(Reward, SeventyThreePercentOnShipOneAtLevelTwelveCountsDownToOneHundredFiftyEight) {
    // Level 12 is the level flown, so the bonus is 12 and the stored level ends at 13. Ship 1
    // brings the factor 2 that turns 73 percent into 146 coins.
    GameRun run(Profile(12, 1000, R"("shipSelected":1,"shipUnlocked":[1,0,0,0])"));
    Dock(run, 73);
    Manager& m = run.manager();
    EXPECT_EQ(m.rewardTextLevel->text(), "+12");
    EXPECT_EQ(run.host().scene().Find("LevelBonusCaption")->GetComponent<engine::Text>()->text(), "Level bonus")
        << "coins, not levels";
    std::vector<std::string> coins;
    ASSERT_TRUE(run.Until(
        [&] {
            // Each new text is noted before the button is looked at, so the text on show when the
            // claim appears is kept as the last entry. The first entry is whatever stood there
            // before the count, which is why the check below starts at coins[1].
            if (coins.empty() || coins.back() != m.rewardTextCoin->text()) coins.push_back(m.rewardTextCoin->text());
            return m.rewardButtonClaim->activeSelf();
        },
        5));
    // The coins shown follow the counter: 99 x 2 + 12 first, the real 146 + 12 last.
    ASSERT_GE(coins.size(), 3u);
    EXPECT_EQ(coins[1], "210");
    EXPECT_EQ(coins.back(), "158");
    EXPECT_EQ(m.rewardTextIceLeft->text(), "73%");
    EXPECT_FALSE(m.obj_doubleReward->activeSelf());
    EXPECT_FALSE(m.addRewardImageGift->activeSelf());
    // Paid at the arrival; the counter shows it only when the coin gets there.
    EXPECT_EQ(run.player().money, 1158);
    EXPECT_EQ(run.Stored().money, 1158);
    // Record and counter differ on purpose here: the record already holds the 158, the text still
    // shows the old sum.
    EXPECT_EQ(m.moneyText->text(), "1 000");

    ASSERT_EQ(run.Run("tap ButtonClaim"), std::nullopt);
    ASSERT_TRUE(run.Until([&] { return m.moneyText->text() == "1 158"; }, 3))
        << "the counter counts the pay up when the coin reaches it";
    // Two more seconds give a second payment time to show up; the record, its total and the store
    // must all stand still.
    run.Frames(120);
    EXPECT_EQ(run.player().money, 1158) << "the claim pays nothing more";
    EXPECT_EQ(run.player().moneyTotal, 1158);
    EXPECT_EQ(run.Stored().money, 1158);
    EXPECT_EQ(m.moneyText->text(), "1 158");
    EXPECT_EQ(run.Stored().level, 13);
    // The menu comes back; half a second later the tank and the ice are full again.
    EXPECT_FALSE(GameRun::IsOpen(m.rewardWindow));
    EXPECT_TRUE(m.buttonStartMission->activeSelf());
    ASSERT_TRUE(run.Until([&] { return m.fuelCurrent == m.fuelMax && run.ice().durability >= 100; }, 5));
}

// The game ends abruptly on the reward window (the program killed, the tab closed): the
// store as the next start reads it, through a connection of its own, holds the raised
// level and the pay together, with the coin counters agreeing.
TEST(Reward, APayIsKeptFromTheArrivalWhenTheGameEndsOnTheRewardWindow) {
    struct Case {
        const char* when;
        int ice;
        int money;
    };
    // Both sums start from 1000 coins: 73 x 2 + 12 = 158 makes 1158, and intact ice gives 100 x 2
    // x 2 + 12 = 412, hence 1412.
    for (const Case c : {Case{"as the window opens", 73, 1158}, Case{"with the claim on offer", 100, 1412}}) {
        SCOPED_TRACE(c.when);
        GameRun run(Profile(12, 1000, R"("shipSelected":1,"shipUnlocked":[1,0,0,0])"));
        Dock(run, static_cast<float>(c.ice));
        // The intact case goes on until the claim is offered; the other one reads the store as
        // soon as the ship is docked. Neither taps the claim.
        if (c.ice == 100) {
            ASSERT_TRUE(run.Until([&] { return run.manager().rewardButtonClaim->activeSelf(); }, 5));
        }
        // The run is still alive while the store is opened a second time, so the values read here
        // cannot come from a save made when the run is torn down.
        auto store = engine::KeyValueStore::Open(run.dataDir() / engine::Platform::kStoreFile);
        ASSERT_NE(store, nullptr);
        Global::Player kept;
        ASSERT_TRUE(engine::RecordJson::Read(store->GetString(Global::kPlayerSaveKey), kept));
        EXPECT_EQ(kept.level, 13);
        EXPECT_EQ(kept.money, c.money);
        // The two coin totals must have been saved together with the money; a raised sum beside an
        // old moneyTotal would break this.
        EXPECT_EQ(kept.moneyTotal - kept.moneySpent, kept.money);
    }
}

TEST(Reward, IntactIceDoublesTheCoinsAndTheWindowShowsWhatIsPaid) {
    // No ship is named in this profile, and the factor works out as 1: 100 x 1 x 2 = 200, plus the
    // bonus of 7.
    GameRun run(Profile(7, 0));
    Dock(run, 100);
    Manager& m = run.manager();
    ASSERT_TRUE(run.Until([&] { return m.rewardButtonClaim->activeSelf(); }, 5));
    EXPECT_TRUE(m.obj_doubleReward->activeSelf());
    EXPECT_EQ(m.rewardTextCoin->text(), "207") << "2 x 100 + the level bonus 7";
    EXPECT_EQ(m.rewardTextIceLeft->text(), "100%");
    ASSERT_EQ(run.Run("tap ButtonClaim"), std::nullopt);
    ASSERT_TRUE(run.Until([&] { return run.player().money == 207; }, 3));
}

TEST(Reward, TheTwentiethLevelsGiftMustBeOpenedBeforeTheClaimAndAddsOneBooster) {
    // One booster of each kind makes four, so the gift has to bring the sum to five.
    GameRun run(Profile(20, 0, R"("boosters":[1,1,1,1])"));
    Dock(run, 50);
    Manager& m = run.manager();
    EXPECT_GT(m.rewardWindow->GetComponent<WindowsSystem>()->windowSize.y, 180) << "the tall layout holds the gift";
    ASSERT_TRUE(run.Until([&] { return m.addRewardImageGift->activeSelf(); }, 5));
    // A second after the gift appears the claim must still be hidden; a button that was merely
    // slow to come would be caught here.
    run.Frames(60);
    EXPECT_FALSE(m.rewardButtonClaim->activeSelf()) << "the gift waits for its tap";
    EXPECT_TRUE(m.addRewardOpenText->activeSelf());
    ASSERT_EQ(run.Run("tap GiftBox"), std::nullopt);
    run.Frames(2);
    EXPECT_GT(run.host().scene().FindObjectsOfType<UIParticleDestroy>().size(), 10u) << "the box bursts";
    EXPECT_FALSE(m.addRewardImageGift->activeSelf());
    ASSERT_TRUE(run.Until([&] { return m.rewardButtonClaim->activeSelf(); }, 2));
    ASSERT_EQ(run.Run("tap ButtonClaim"), std::nullopt);
    // The sum is compared, not a single entry, so the test holds whichever kind the gift adds.
    int total = 0;
    for (int b : run.player().boosters) total += b;
    EXPECT_EQ(total, 5);
    EXPECT_EQ(run.Stored().boosters, run.player().boosters);
}

TEST(Reward, TheClaimAtLevelTwentyExplainsTheEndlessRun) {
    // Level 19 is flown, so the arrival raises the player to 20, the level at which hint 9 is due.
    GameRun run(Profile(19), 1, /*hintsSeen=*/false);
    // With the other hints marked as done, hint 9 is the one left to open.
    for (int n = 1; n <= 11; ++n)
        if (n != 9) Tutorial::SetDone(n);
    Dock(run, 90);
    ASSERT_TRUE(run.Until([&] { return run.manager().rewardButtonClaim->activeSelf(); }, 5));
    ASSERT_EQ(run.Run("tap ButtonClaim"), std::nullopt);
    // The key is set as soon as the claim is tapped, but the canvas is looked at only after 70
    // frames, when it has had time to appear.
    EXPECT_TRUE(Tutorial::HasKey(9, "open"));
    run.Frames(70);
    EXPECT_TRUE(Tutorial::Instance->tutorialCanvas[9]->gameObject().activeSelf());
}

TEST(Reward, AClaimThatBringsThreeHintsShowsThemOneAfterAnother) {
    // Level 55 reached with the endless run, the ships and the waves still to explain.
    GameRun run(Profile(54), 1, /*hintsSeen=*/false);
    // Hints 9, 10 and 11 stay open, and the flight from level 54 to 55 makes all three due at the
    // same claim.
    for (int n = 1; n <= 8; ++n) Tutorial::SetDone(n);
    Dock(run, 90);
    ASSERT_TRUE(run.Until([&] { return run.manager().rewardButtonClaim->activeSelf(); }, 5));
    ASSERT_EQ(run.Run("tap ButtonClaim"), std::nullopt);
    for (int hint : {9, 10, 11}) {
        SCOPED_TRACE("hint " + std::to_string(hint));
        run.Frames(70);
        for (int n : {9, 10, 11}) {
            // One canvas at a time: while hint 10 is up, 9 must be gone and 11 not yet there.
            EXPECT_EQ(Tutorial::Instance->tutorialCanvas[static_cast<size_t>(n)]->gameObject().activeSelf(), n == hint)
                << n;
            // The open keys add up instead: during hint 10 both 9 and 10 have theirs, and 11 has
            // none until its turn.
            EXPECT_EQ(Tutorial::HasKey(n, "open"), n <= hint) << n;
        }
        // The hint must be ready for a tap before its confirm button is pressed; the next hint
        // follows only after that.
        ASSERT_EQ(run.Run("wait tap-to-continue 30"), std::nullopt);
        ASSERT_EQ(run.Run("tap TutorialConfirm" + std::to_string(hint)), std::nullopt);
    }
    run.Frames(70);
    for (int n : {9, 10, 11}) EXPECT_TRUE(Tutorial::HasKey(n, "close")) << n;
}

struct Coins : ::testing::Test {
    GameRun run{Profile(3, 5000)};
    void SetUp() override { run.ToMenu(); }
    // The counter's words frame by frame until the routines are done.
    std::vector<std::string> Count(int frames) {
        std::vector<std::string> shown;
        // The text is read before each frame, so what the last frame changes is not in the list.
        // The number of frames therefore has to outlast the routine. Equal texts in a row are
        // stored once.
        for (int i = 0; i < frames; ++i) {
            const std::string& now = run.manager().moneyText->text();
            if (shown.empty() || shown.back() != now) shown.push_back(now);
            run.Frames(1);
        }
        return shown;
    }
};

TEST_F(Coins, TakingElevenHundredFromFiveThousandCountsDownInTwentyStepsWithTheRecordRightAtOnce) {
    // 1100 in 20 steps is 55 a step, so the first text is 5000 - 55 = 4945, while the record drops
    // by the full amount at once.
    run.manager().TakeMoney(1100);
    EXPECT_EQ(run.manager().moneyText->text(), "4 945") << "the first step is shown at once";
    EXPECT_EQ(run.player().money, 3900);
    EXPECT_EQ(run.player().moneySpent, 1100);
    std::vector<std::string> shown = Count(80);
    std::vector<std::string> expected;
    // From 4945 down to 3900 in steps of 55 gives exactly twenty texts. Comparing whole lists also
    // catches a step left out or one beyond the end.
    for (int m = 4945; m >= 3900; m -= 55) expected.push_back(Global::FormatNumber(m));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(run.Stored().money, 3900);
    EXPECT_EQ(run.Stored().moneySpent, 1100);
}

TEST_F(Coins, AddingAnAmountThatDoesNotDivideEndsOnTheExactSumAndRoutinesMayOverlap) {
    Manager& m = run.manager();
    // No frame passes between the three calls, so their routines run at the same time. 37 and 1234
    // do not divide by 20, so rounded steps alone would miss the sum.
    m.AddMoney(37);
    m.TakeMoney(300);
    m.AddMoney(1234);
    EXPECT_EQ(run.player().money, 5000 + 37 - 300 + 1234);
    // The texts are of no interest here; the call just lets 90 frames pass so the routines can
    // finish.
    Count(90);
    EXPECT_EQ(m.moneyText->text(), "5 971");
    const Global::Player stored = run.Stored();
    EXPECT_EQ(stored.money, 5971);
    // Money must equal total minus spent in the store too, after additions and a withdrawal have
    // overlapped.
    EXPECT_EQ(stored.money, stored.moneyTotal - stored.moneySpent);
}

struct Boosters : ::testing::Test {
    // Two of each booster, so that spending one leaves a count that is neither the old one nor
    // zero. The order in the array is shield, explode, materialize, fuel.
    GameRun run{Profile(50, 0, R"("boosters":[2,2,2,2])")};
    Manager* m = nullptr;
    void SetUp() override {
        run.ToMenu();
        run.FlyMission();
        m = &run.manager();
    }
};

TEST_F(Boosters, EachButtonIsUsableInFlightAndSpendsOne) {
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(m->bonusGrayed[static_cast<size_t>(i)]->activeSelf()) << i;
    ASSERT_EQ(run.Run("tap ButtonBonusShield"), std::nullopt);
    EXPECT_EQ(run.player().boosters[0], 1);
    EXPECT_EQ(run.Stored().boosters[0], 1);
    EXPECT_EQ(m->bonusAmountText[0]->text(), "1");
    EXPECT_TRUE(m->bonusGrayed[0]->activeSelf()) << "covered while the shield is up";
    ASSERT_EQ(run.Run("tap ButtonBonusExplode"), std::nullopt);
    EXPECT_EQ(run.player().boosters[1], 1);
    EXPECT_TRUE(m->bonusGrayed[1]->activeSelf());
}

TEST_F(Boosters, MaterializeAtFullIceSpendsNothingAndBelowSpendsOne) {
    // Full ice has nothing to repair, so the call must leave the stock at 2; at 60 percent the
    // same call takes one.
    run.ice().durability = 100;
    m->BonusMaterialize(true);
    EXPECT_EQ(run.player().boosters[2], 2);
    run.ice().durability = 60;
    m->BonusMaterialize(true);
    EXPECT_EQ(run.player().boosters[2], 1);
    // The argument says whether the stock pays: true takes a booster, false leaves the count
    // alone.
    m->BonusMaterialize(false);
    EXPECT_EQ(run.player().boosters[2], 1) << "the reward's free repair";
}

TEST_F(Boosters, FuelFillsTheTankAtOneHundredUnitsASecond) {
    // The expected 90 is 40 plus half a second at 100 units a second, which leaves no room for
    // fuel used by the flight; takeFuel is cleared for that.
    m->takeFuel = false;
    m->fuelCurrent = 40;
    ASSERT_EQ(run.Run("tap ButtonBonusFuel"), std::nullopt);
    EXPECT_EQ(run.player().boosters[3], 1);
    EXPECT_TRUE(m->bonusGrayed[3]->activeSelf());
    run.Frames(30);
    EXPECT_NEAR(m->fuelCurrent, 90, 3);
    // Forty frames would add about 67 units to the 40, more than the tank needs, so it is full by
    // now.
    run.Frames(10);
    EXPECT_GT(m->fuelCurrent, 99);
    EXPECT_FALSE(m->bonusGrayed[3]->activeSelf()) << "the full tank gives the button back";
    m->BonusFuel(false);
    EXPECT_EQ(run.player().boosters[3], 1);
}

}  // namespace
}  // namespace floemark
