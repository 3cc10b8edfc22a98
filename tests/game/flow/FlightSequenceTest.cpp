// The flight routine through the game's scene: take-off toward Speed + 3, the approach
// without new spawns, the requirement check at exactly 0 km, the level raised and saved
// before docking, the docking at the station, and what the new level opens.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/PulseAnimation.h"
#include "game/flow/GameRun.h"
#include "game/ui/ShowTypedText.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

// Run returns nullopt when the script line succeeds and a reason when it fails, so a false here
// means docking was not reached within the limit.
bool Docked(GameRun& run) { return run.Run("wait docked 30") == std::nullopt; }
bool Ended(GameRun& run) { return run.Run("wait ended 5") == std::nullopt; }

TEST(FlightSequence, TakeOffReachesSpeedPlusThreeAtHalfTheShipsSpeedPerSecondAndLeavesTheStationBehind) {
    // Each pair is a ship and its expected take-off time. Speed is ship + 1, the goal is Speed + 3
    // and the gain is Speed / 2 a second: ship 0 needs 4 / 0.5 = 8 s, ship 2 needs 6 / 1.5 = 4 s
    // and ship 4 needs 8 / 2.5 = 3.2 s.
    const std::pair<int, float> ships[] = {{0, 8.0f}, {2, 4.0f}, {4, 3.2f}};
    for (auto [ship, seconds] : ships) {
        GameRun run(Profile(60, 0, R"("shipSelected":)" + std::to_string(ship) + R"(,"shipUnlocked":[1,1,1,1])"));
        run.ToMenu();
        run.OpenMission();
        ASSERT_EQ(run.Run("tap WindowBeforeStartButton"), std::nullopt);
        // Read after the tap, so the time covers only the wait from the start button to steering,
        // not the menu or the window.
        const double start = engine::Time::timeAsDouble();
        ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
        Manager& m = run.manager();
        const float speed = static_cast<float>(ship + 1);
        EXPECT_NEAR(engine::Time::timeAsDouble() - start, seconds, 0.1) << ship;
        EXPECT_FLOAT_EQ(m.shipMaximumSpeed, speed + 3);
        EXPECT_GE(m.shipCurrentSpeed, m.shipMaximumSpeed);
        EXPECT_NEAR(m.spacestation->transform().position().y, 5.64f, 1e-4) << "the station's height above";
        EXPECT_EQ(m.textPanelInfo->text(), "Good luck!");
        EXPECT_TRUE(m.instantiateAsteroidsHandle.IsRunning());
    }
}

TEST(FlightSequence, TheSkyTakesTheEnvironmentsColour) {
    GameRun run(Profile(30));
    run.ToMenu();
    run.FlyMission();
    // The level decides the environment, so the test asks which one this mission got and looks up
    // the sky for it. One run therefore checks one entry of the table.
    const int env = EnvironmentIndex(run.manager().environmentType);
    const engine::Color sky[] = {Manager::ColorT(10, 10, 10, 255), Manager::ColorT(61, 48, 16, 255),
                                 Manager::ColorT(0, 48, 58, 255)};
    EXPECT_EQ(engine::Camera::main()->backgroundColor(), sky[env]) << env;
}

TEST(FlightSequence, AMissionWithoutRequirementsDocksAtZeroWhateverTheIceAndRaisesTheLevelFirst) {
    // Level 5 is below level 10, where missions begin to ask for something, so nothing has to be
    // cleared here.
    GameRun run(Profile(5));
    run.ToMenu();
    run.FlyMission();
    Manager& m = run.manager();
    // 1400 km lies below the 1500 km limit for new spawns. One frame is needed for the running
    // routines to be stopped.
    run.JumpTo(1400);
    run.Frames(1);
    for (const engine::RoutineHandle* h :
         {&m.instantiateAsteroidsHandle, &m.instantiateAsteroidsWaveHandle, &m.instantiateFuelHandle})
        EXPECT_FALSE(h->IsRunning()) << "nothing new comes close to the goal";
    EXPECT_TRUE(m.instantiatePlanetsHandle.IsRunning());
    // Clears what already flies, so that no rock changes the durability set on the next line.
    m.DeleteAllObjects();
    // A durability this low would fail an ice requirement, so the docking below shows that ice
    // does not count unless the mission asks for it.
    run.ice().durability = 3;
    run.JumpTo(1);
    run.Frames(2);
    EXPECT_FALSE(m.canControlUpDownMovement);
    EXPECT_EQ(run.player().level, 6);
    // Stored() parses the record from the device's store, while player() above is the copy in
    // memory. Both must hold the new level at this point, before the wait for docking.
    EXPECT_EQ(run.Stored().level, 6) << "saved on the device before docking";
    EXPECT_EQ(m.textPanelInfo->text(), "Docking...");
    auto* pulse = m.textPanelInfo->GetComponent<engine::PulseAnimation>();
    EXPECT_TRUE(pulse->enabled());

    ASSERT_TRUE(Docked(run));
    EXPECT_EQ(m.spacestation->transform().position(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(m.shipCurrentSpeed, 0);
    // With the flag cleared, the next opening of the mission window draws the mission for the new
    // level. If it stayed set, the finished mission would be offered again.
    EXPECT_FALSE(m._isRequirementsGenerated);
    EXPECT_FALSE(pulse->enabled()) << "the docking's animation ends with it";
    EXPECT_EQ(m.textPanelInfo->text(), "Start next mission...");
    EXPECT_TRUE(run.host().scene().FindGameObjectsWithTag("Fuel").empty());
}

TEST(FlightSequence, TheIceRequirementIsMetAtExactlyItsValue) {
    // The limit is inclusive: with 40 required, 40 docks and 39.9 does not. The failed case also
    // shows that the panel cuts the fraction off, giving 39% and not a rounded 40%, which would
    // look like a pass.
    const std::pair<float, bool> cases[] = {{39.9f, false}, {40, true}};
    for (auto [ice, met] : cases) {
        GameRun run(Profile(5));
        run.ToMenu();
        run.FlyMission();
        Manager& m = run.manager();
        // Slot 3 of the requirement arrays is the ice; slots 0 to 2 are gems. Both the flag and
        // the value are set because level 5 draws no requirement of its own.
        m._reqEnabled[3] = true;
        m.reqValues[3] = 40;
        // Passing true keeps the requirement just set, since Arrive otherwise clears all of them.
        // The ice is set afterwards because Arrive runs frames in which a rock could still hit it.
        run.Arrive(true);
        run.ice().durability = ice;
        if (met) {
            EXPECT_TRUE(Docked(run)) << ice;
            EXPECT_EQ(run.player().level, 6);
        } else {
            ASSERT_TRUE(Ended(run)) << ice;
            EXPECT_EQ(run.player().level, 5);
            EXPECT_TRUE(m.overRequirementsNotMet[3]->activeSelf());
            EXPECT_EQ(GameRun::TextOf(m.overRequirementsNotMet[3]), "39%");
        }
    }
}

TEST(FlightSequence, GemsCountWhenTakenNotWhenTheirIconsCatchUp) {
    // `left` goes into reqValues, the gems still to take, and `shown` into reqValuesFake, the
    // number on display. The two cases make them disagree in opposite directions, so only a check
    // on reqValues passes both.
    struct Case {
        int left, shown;
        bool met;
    };
    for (Case c : {Case{1, 0, false}, Case{0, 2, true}}) {
        GameRun run(Profile(5));
        run.ToMenu();
        run.FlyMission();
        Manager& m = run.manager();
        m._reqEnabled[1] = true;
        m.reqValues[1] = c.left;
        m.reqValuesFake[1] = c.shown;
        run.Arrive(true);
        if (c.met) {
            EXPECT_TRUE(Docked(run));
        } else {
            ASSERT_TRUE(Ended(run));
            EXPECT_TRUE(m.overRequirementsNotMet[1]->activeSelf());
            // The panel shows the 1 gem really missing, although the displayed counter had already
            // reached 0.
            EXPECT_EQ(GameRun::TextOf(m.overRequirementsNotMet[1]), "1");
        }
    }
}

TEST(FlightSequence, CompletingTheLevelBeforeAGateOpensItsMenuButton) {
    // The button is a pointer to member because each case starts a new run with its own manager,
    // and the object can only be looked up once that run exists.
    struct Case {
        int level;
        engine::Ref<engine::GameObject> Manager::*button;
    };
    // Each level is one short of its gate, so a single docking raises it to 10, 20 or 50.
    const Case cases[] = {
        {9, &Manager::buttonLeaderboard}, {19, &Manager::buttonLeaderboardEndless}, {49, &Manager::buttonBuySpaceship}};
    for (const Case& c : cases) {
        GameRun run(Profile(c.level));
        run.ToMenu();
        const engine::Ref<engine::GameObject> button = run.manager().*c.button;
        // Without the cover being there at first, the check after docking would pass even if
        // nothing had been opened.
        ASSERT_NE(button->transform().Find("ButtonGrayed(Clone)"), nullptr) << c.level;
        run.FlyMission();
        // Without an argument, Arrive clears the requirements, so the missions of levels 19 and 49
        // dock whatever they had drawn.
        run.Arrive();
        ASSERT_TRUE(Docked(run));
        run.Frames(1);
        EXPECT_EQ(button->transform().Find("ButtonGrayed(Clone)"), nullptr) << c.level;
        // The enabled check applies only where the object carries a Button component; the cover is
        // checked for all three.
        if (auto* b = button->GetComponent<engine::Button>()) {
            EXPECT_TRUE(b->enabled());
        }
    }
}

TEST(FlightSequence, TheBoosterButtonsFollowTheLevelOfEachTakeOff) {
    GameRun run(Profile(14), 1, /*hintsSeen=*/false);
    // Hint 2 stays unseen because its showing is what gives the three shields counted at the end.
    // The other hints are marked as done so that none of them comes up in between.
    for (int n = 1; n <= 11; ++n)
        if (n != 2) Tutorial::SetDone(n);
    run.ToMenu();
    run.FlyMission();
    Manager& m = run.manager();
    EXPECT_FALSE(m.buttonBonus[0]->activeSelf());
    run.Arrive();
    ASSERT_TRUE(Docked(run));
    EXPECT_FALSE(m.buttonBonus[0]->activeSelf()) << "level 15 is reached, but the buttons are set at take-off";
    // The reward window has to be claimed before the menu can be reached again. Its claim button
    // appears later than the window itself, hence the second wait.
    ASSERT_EQ(run.Run("wait window:WindowReward 5"), std::nullopt);
    ASSERT_TRUE(run.Until([&] { return m.rewardButtonClaim->activeSelf(); }, 5));
    ASSERT_EQ(run.Run("tap ButtonClaim"), std::nullopt);
    run.ToMenu();
    // Level 15's first mission window gives three shields and explains them.
    run.OpenMission();
    ASSERT_TRUE(run.Until([&] { return m.tutorialAstronautText->isShown; }, 20));
    ASSERT_EQ(run.Run("tap TutorialConfirm2"), std::nullopt);
    run.Frames(70);  // the hint fades away
    ASSERT_EQ(run.Run("tap WindowBeforeStartButton"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
    EXPECT_TRUE(m.buttonBonus[0]->activeSelf());
    // Booster 1 is still locked at level 15, which shows that each button follows its own level
    // and that they are not switched on together.
    EXPECT_FALSE(m.buttonBonus[1]->activeSelf());
    EXPECT_EQ(m.bonusAmountText[0]->text(), "3") << "the hint's gift of three";
    EXPECT_FALSE(m.bonusGrayed[0]->activeSelf());
}

}  // namespace
}  // namespace floemark
