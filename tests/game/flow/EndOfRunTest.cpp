// The end of a run through the game's scene: the reasons and their icons, the price of a
// continue rising with each failure, the announcement, the endless best, the continue
// that lengthens the mission or carries the endless run on, and the way back.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameRun.h"
#include "game/ui/ButtonWhyNot.h"
#include "game/ui/ShowTypedText.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

TEST(ContinuePrice, RisesWithTheSquareOfTheFailuresFromTheBaseTimesTheMultiplier) {
    struct Case {
        float multiplier;
        bool endless;
        int failures, price;
    };
    // The price is multiplier x base + 100 x failures squared, with base 1000 for a mission and
    // 2000 for an endless run. Multiplier 1 with 3 failures gives 1000 + 900 = 1900; 1.2 in an
    // endless run with 3 gives 2400 + 900 = 3300.
    const Case cases[] = {{1, false, 1, 1100},   {1, false, 2, 1400},    {1, false, 3, 1900},   {1, false, 4, 2600},
                          {1.2f, true, 3, 3300}, {0.9f, false, 1, 1000}, {4.5f, true, 1, 9100}, {2.7f, false, 2, 3100}};
    for (const Case& c : cases)
        EXPECT_EQ(Manager::ContinuePrice(c.multiplier, c.endless, c.failures), c.price)
            << c.multiplier << " " << c.failures;
    // Both results fit the product of the two arguments times 1600: 4 x 1 x 1600 = 6400 and 8 x 5
    // x 1600 = 64000.
    EXPECT_EQ(Manager::AdditionalKilometers(4, 1), 6400);
    EXPECT_EQ(Manager::AdditionalKilometers(8, 5), 64000);
}

struct EndOfRun : ::testing::Test {
    // Ship 0 (Speed 1, Multiplier 0.9): a continue costs 1 000 first and adds 6 400 km.
    GameRun run{Profile(5, 5000)};
    // Points into the scene that SetUp loaded. Once the way back has loaded a new scene it must
    // not be used; `Manager::Instance` then gives the new manager.
    Manager* m = nullptr;
    void SetUp() override {
        run.ToMenu();
        run.FlyMission();
        m = &run.manager();
    }
    // The slots of the visible reasons in ascending order: 0 to 2 are the gems, with red at 1,
    // then 3 is the ice and 4 the fuel.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (int j = 0; j < 5; ++j)
            if (m->overRequirementsNotMet[static_cast<size_t>(j)]->activeSelf()) out.push_back(j);
        return out;
    }
    // The text is typed out over time, so it is read once the typing has finished. If that takes
    // too long the test is marked failed, but the text so far is still returned.
    std::string Announcement() {
        auto* typed = m->overText5000->GetComponent<ShowTypedText>();
        EXPECT_TRUE(run.Until([&] { return typed->isShown; }, 10));
        return typed->text->text();
    }
    // The counter at the goal with the given gems still missing.
    void ArriveMissing(int slot, int count) {
        // A slot has to be enabled as well as given a count, because this mission may not ask for
        // that gem by itself.
        m->_reqEnabled[static_cast<size_t>(slot)] = true;
        m->reqValues[static_cast<size_t>(slot)] = count;
        run.JumpTo(1);
    }
};

TEST_F(EndOfRun, AnEmptyTankShowsOnlyTheFuelReasonAndOffersKilometresAndAFullTank) {
    // A small rest instead of zero lets the flight itself run the tank dry and end the run by the
    // usual path.
    m->fuelCurrent = 0.2f;
    // A script step returns nothing when it succeeds, hence the comparison with `nullopt` here and
    // below.
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    EXPECT_TRUE(m->isEnd);
    EXPECT_EQ(m->overTitle->text(), "Mission failed!");
    EXPECT_EQ(Shown(), (std::vector<int>{4}));
    EXPECT_EQ(GameRun::TextOf(m->overRequirementsNotMet[4]), "X");
    // 0.9 x 1000 + 100 x 1 = 1000, shown with a space between the thousands.
    EXPECT_EQ(m->overContinuePriceText->text(), "1 000");
    EXPECT_EQ(Announcement(), "+6 400 km\n100% Fuel");
    // A static body is not moved by the physics, so the rocks stay where they were when the run
    // ended.
    for (engine::GameObject* rock : run.host().scene().FindGameObjectsWithTag("Asteroid"))
        EXPECT_EQ(rock->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Static);
    const float km = m->currentKilometers;
    run.Frames(60);
    EXPECT_EQ(m->currentKilometers, km) << "the world stands still";
}

TEST_F(EndOfRun, MissingRedGemsAreShownAndAContinueFliesTheLengthenedMissionOn) {
    ArriveMissing(1, 2);
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    EXPECT_EQ(GameRun::TextOf(m->overRequirementsNotMet[1]), "2");
    EXPECT_EQ(Announcement(), "+6 400 km");
    ASSERT_EQ(run.Run("tap ButtonContinue"), std::nullopt);
    EXPECT_EQ(run.player().money, 4000) << "paid at once";
    EXPECT_EQ(run.player().moneySpent, 1000);
    // The mission had arrived, so nothing was left to fly and the added 6400 km become both the
    // new goal and the whole remaining distance.
    EXPECT_EQ(m->targetKilometers, 6400);
    EXPECT_EQ(m->currentKilometers, 6400.0f);
    ASSERT_EQ(run.Run("wait flight 1"), std::nullopt) << "the rig is still at full speed";
    EXPECT_EQ(m->reqValues[1], 2) << "the red gems are still wanted";
    EXPECT_EQ(GameRun::TextOf(m->gameReqImages[1]), "2");
    EXPECT_FALSE(GameRun::IsOpen(m->windowEndGame));
    // A mission counts down, so flying on must bring the counter below 6400.
    run.Frames(60);
    EXPECT_LT(m->currentKilometers, 6400.0f);
}

// The run leaves the fuel out of the centred row; the window gives it a line of its own
// beneath the four, clear of them.
TEST_F(EndOfRun, WhenAllFiveReasonsFailTheFourIconsInTheRowAreCentredAndFuelHasALineOfItsOwn) {
    for (int j = 0; j < 3; ++j) {
        m->_reqEnabled[static_cast<size_t>(j)] = true;
        // Slots 0, 1 and 2 lack 1, 2 and 3 gems.
        m->reqValues[static_cast<size_t>(j)] = j + 1;
    }
    m->_reqEnabled[3] = true;
    // The mission asks for 50% ice and 20% is left. The icon shows what is left, not what was
    // asked.
    m->reqValues[3] = 50;
    run.ice().durability = 20;
    m->fuelCurrent = 10;
    // Holds the tank at 10, so the run ends by arriving and not by running dry on the way. That
    // little fuel still counts as a failed requirement.
    m->takeFuel = false;
    run.JumpTo(1);
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(GameRun::TextOf(m->overRequirementsNotMet[3]), "20%") << "the ice that is left";
    std::vector<float> xs;
    for (int j = 0; j < 4; ++j)
        xs.push_back(m->overRequirementsNotMet[static_cast<size_t>(j)]->transform().localPosition().x);
    // Four icons 54 apart, centred on zero: the first stands at -1.5 x 54 = -81. Counting the fuel
    // as a fifth would shift them all.
    EXPECT_EQ(xs, (std::vector<float>{-81, -27, 27, 81}));
    run.Frames(1);  // the window's content is laid out in the frame it first shows
    const engine::Vector3 fuelAt = m->overRequirementsNotMet[4]->transform().localPosition();
    EXPECT_EQ(fuelAt.x, 0);
    EXPECT_LE(fuelAt.y, m->overRequirementsNotMet[0]->transform().localPosition().y - 20) << "a line beneath";
    EXPECT_EQ(Announcement(), "+6 400 km\n100% Fuel") << "the fuel's words come last";
}

TEST_F(EndOfRun, WithoutTheCoinsAContinueBuysNothingAndTheWindowWaitsForTheNextPress) {
    run.player().money = 400;
    // Changed together with `money` to keep the rule tested at the end: coins held equal coins
    // earned minus coins spent.
    run.player().moneyTotal = 400;
    m->fuelCurrent = 0.2f;
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    run.Frames(1);
    auto* why = run.host().scene().Find("ButtonContinue")->GetComponent<ButtonWhyNot>();
    ASSERT_NE(why, nullptr);
    // 400 coins against a price of 1000.
    EXPECT_TRUE(why->note->activeSelf()) << "the continue says why it cannot act, before it is pressed";
    const float km = m->currentKilometers;
    ASSERT_EQ(run.Run("tap ButtonContinue"), std::nullopt);
    run.Frames(30);
    EXPECT_TRUE(GameRun::IsOpen(m->windowEndGame));
    // The press clears the ended state even though nothing was bought, but steering stays off, so
    // the distance and the empty tank do not change.
    EXPECT_FALSE(m->isEnd) << "cleared all the same";
    EXPECT_FALSE(m->canControlUpDownMovement);
    EXPECT_EQ(m->currentKilometers, km);
    EXPECT_EQ(m->fuelCurrent, 0);
    EXPECT_EQ(run.player().money, 400);
    // With the coins, the next press continues, at the same price.
    m->AddMoney(600);
    // Gives the note time to notice the new balance and hide.
    run.Frames(40);
    EXPECT_FALSE(why->note->activeSelf());
    ASSERT_EQ(run.Run("tap ButtonContinue"), std::nullopt);
    // 400 + 600 - 1000 = 0. The refused press was not another failure, so the price is still that
    // of the first.
    EXPECT_EQ(run.player().money, 0);
    EXPECT_EQ(m->fuelCurrent, m->fuelMax);
    EXPECT_EQ(run.player().money, run.player().moneyTotal - run.player().moneySpent);
}

TEST_F(EndOfRun, EachFailureOfTheSceneRaisesThePriceUntilTheWayBackReloadsIt) {
    // 900 + 100 x n squared for n = 1, 2, 3. The failures are counted by the scene's manager, so
    // continuing does not reset them.
    for (int price : {1000, 1300, 1800}) {
        m->fuelCurrent = 0.2f;
        ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
        EXPECT_EQ(m->overContinuePrice, price);
        ASSERT_EQ(run.Run("tap ButtonContinue"), std::nullopt);
        ASSERT_EQ(run.Run("wait flight 3"), std::nullopt);
    }
    m->fuelCurrent = 0.2f;
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    ASSERT_EQ(run.Run("tap ButtonBackToStation"), std::nullopt);
    // Taken while the old manager still exists. The reference turns empty when its scene is
    // unloaded, which shows that the reset comes from a fresh manager.
    engine::Ref<Manager> before(m);
    run.ToMenu();
    EXPECT_FALSE(before) << "a new scene";
    EXPECT_EQ(Manager::Instance->overLoseTimes, 0);
    // 900 coins remain: the three continues stay paid, and the fourth failure cost nothing because
    // it was not continued.
    EXPECT_EQ(run.player().money, 5000 - 1000 - 1300 - 1800);
    EXPECT_EQ(run.player().level, 5);
}

// The tank runs dry in the frame the mission arrives: the tank is read first in the
// frame, so the run has failed and nothing else of the arrival happens, whether or not
// the requirements were met. A run ends once: one failure, one price, one window.
TEST(EndOfRunRace, ATankThatRunsDryInTheArrivalFrameEndsTheRunOnceAndTheArrivalIsVoid) {
    // With the gems missing the arrival would itself be a failure, without that a success. Neither
    // may add anything to the empty tank's ending.
    for (bool gemsMissing : {false, true}) {
        GameRun race{Profile(5, 5000)};
        race.ToMenu();
        race.FlyMission();
        Manager& mm = race.manager();
        if (gemsMissing) {
            mm._reqEnabled[1] = true;
            mm.reqValues[1] = 2;
        }
        race.Arrive(gemsMissing);
        // So little that the next frame uses it up, the same frame in which the counter reaches
        // zero.
        mm.fuelCurrent = 0.001f;
        race.Frames(1);
        // Checks the premise: if the two events fell into different frames, the rest would prove
        // nothing about their order.
        ASSERT_EQ(mm.currentKilometers, 0) << "arrival and the empty tank in one frame";
        // Two seconds in which a second ending or a reward window would have had time to show.
        race.Frames(120);
        EXPECT_EQ(mm.overLoseTimes, 1) << gemsMissing;
        EXPECT_EQ(mm.overContinuePrice, 1000) << gemsMissing;
        EXPECT_EQ(race.player().level, 5) << gemsMissing;
        EXPECT_TRUE(mm.isEnd) << gemsMissing;
        EXPECT_TRUE(GameRun::IsOpen(mm.windowEndGame)) << gemsMissing;
        EXPECT_FALSE(GameRun::IsOpen(mm.rewardWindow)) << gemsMissing;
        EXPECT_EQ(race.player().money, 5000) << gemsMissing;

        // One continue pays once; the next failure is the second of the scene.
        ASSERT_EQ(race.Run("tap ButtonContinue"), std::nullopt) << gemsMissing;
        ASSERT_EQ(race.Run("wait flight 3"), std::nullopt) << gemsMissing;
        EXPECT_EQ(race.player().money, 4000) << gemsMissing;
        mm.fuelCurrent = 0.2f;
        ASSERT_EQ(race.Run("wait ended 3"), std::nullopt) << gemsMissing;
        // 900 + 100 x 4 = 1300. Had the first ending been counted twice, this would be the third
        // failure and cost 1800.
        EXPECT_EQ(mm.overContinuePrice, 1300) << gemsMissing;
        race.Frames(80);
        ASSERT_EQ(race.Run("tap ButtonContinue"), std::nullopt) << gemsMissing;
        race.Frames(10);
        // 5000 - 1000 - 1300 = 2700, with the 2300 spent matching the two prices.
        EXPECT_EQ(race.player().money, 2700) << gemsMissing;
        EXPECT_EQ(race.player().moneySpent, 2300) << gemsMissing;
    }
}

TEST_F(EndOfRun, ASecondEndingWhileTheWindowWaitsChangesNothing) {
    m->fuelCurrent = 0.2f;
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    // If this counted, the scene would have two failures and the continue would cost 1300, leaving
    // 3700 coins instead of 4000.
    m->EndGame();
    run.Frames(80);
    EXPECT_EQ(m->overLoseTimes, 1);
    ASSERT_EQ(run.Run("tap ButtonContinue"), std::nullopt);
    run.Frames(10);
    EXPECT_EQ(run.player().money, 4000) << "one continue, paid once";
}

TEST(EndlessEnd, TheTitleShowsTheDistanceTheBestIsStoredWholeAndAContinueCarriesOn) {
    // Level 20 with 3000 coins, enough for the continue at 1900, and a stored best of 10000 that
    // this run beats.
    GameRun run(Profile(20, 3000, R"("levelendless":10000)"));
    run.ToMenu();
    ASSERT_EQ(run.Run("tap ButtonEndless"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
    Manager& m = run.manager();
    EXPECT_EQ(m.kilometersLeftLabel->text(), "Kilometers traveled: ");
    // The ice breaks at 12 345.9 km.
    m.currentKilometers = 12345.9f;
    m.EndGame();
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    // The title rounds 12345.9 up while the best below drops the fraction and is stored as 12345.
    EXPECT_EQ(m.overTitle->text(), "12 346 km");
    EXPECT_EQ(m.overTitle->fontSize(), 16);
    EXPECT_EQ(m.overContinuePrice, 1900) << "0.9 x 2000 + 100";
    run.Frames(80);
    EXPECT_EQ(run.player().levelendless, 12345);
    // The best must reach the saved profile as well as the player in memory.
    EXPECT_EQ(run.Stored().levelendless, 12345);
    const float km = m.currentKilometers;
    ASSERT_EQ(run.Run("tap ButtonContinue"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 1"), std::nullopt);
    EXPECT_TRUE(m.isEndlessAfterEnd);
    // An endless run has no goal to lengthen: the counter goes on from where it stopped and,
    // unlike a mission's, counts upwards.
    EXPECT_GE(m.currentKilometers, km) << "the kilometres carry on";
    run.Frames(60);
    EXPECT_GT(m.currentKilometers, km + 500);
}

TEST(EndlessEnd, ABestAboveTheDistanceStays) {
    GameRun run(Profile(20, 0, R"("levelendless":50000)"));
    run.ToMenu();
    ASSERT_EQ(run.Run("tap ButtonEndless"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
    // Ends the run soon after the start, far below the stored 50000.
    run.manager().fuelCurrent = 0.2f;
    ASSERT_EQ(run.Run("wait ended 3"), std::nullopt);
    run.Frames(80);
    EXPECT_EQ(run.Stored().levelendless, 50000);
}

TEST(TutorialEnd, AFailureAtLevelZeroOnlyRaisesTheFlag) {
    GameRun run(Profile(3));
    run.ToMenu();
    run.FlyMission();
    Manager& m = run.manager();
    // Set after take-off: an ordinary mission is already under way, and the level is changed just
    // before the ending that depends on it.
    run.player().level = 0;
    m.EndGame();
    run.Frames(10);
    EXPECT_TRUE(m.isEndTutorial);
    EXPECT_FALSE(m.isEnd);
    // Steering and the asteroid spawner carry on and no window opens, so what happens next is left
    // to whoever reads `isEndTutorial`.
    EXPECT_TRUE(m.canControlUpDownMovement);
    EXPECT_FALSE(GameRun::IsOpen(m.windowEndGame));
    EXPECT_TRUE(m.instantiateAsteroidsHandle.IsRunning());
}

}  // namespace
}  // namespace floemark
