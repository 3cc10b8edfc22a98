// The spaceship catalogue: the locks that name their level, the purchase question and its
// confirmation through the coin routine, the selection of a ship and what follows it.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/flow/GameRun.h"
#include "game/progression/Spaceship.h"
#include "game/ui/ButtonWhyNot.h"
#include "scene/ControlNames.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;

// Plays the spaceship catalogue in whole game runs, from a locked ship through the purchase
// question to the ship in use. A profile is loaded, Open brings up the catalogue, and a tap on a
// lock leads to the information window or the purchase window depending on the level. Ships()
// reads Spaceship::Instance afresh at each call, so it serves the run that is alive. Money and
// unlocks are kept in the player and have to reach the stored profile too, while the selected ship
// is a static value.
Spaceship& Ships() { return *Spaceship::Instance; }

struct Catalogue : ::testing::Test {
    // The ASSERT macros need a function that returns void, so the helper takes a run the test has
    // already made and hands nothing back.
    void Open(GameRun& run) {
        run.ToMenu();
        ASSERT_EQ(run.Run("window WindowSpaceships"), std::nullopt);
        ASSERT_EQ(run.Run("wait window:WindowSpaceships 3"), std::nullopt);
    }
};

TEST_F(Catalogue, BelowTheShipsLevelTheLockExplainsAndAtItTheQuestionNamesThePrice) {
    {
        // The inner block ends this run before the next one starts, as both are reached through
        // the same static Instance. With 20000 coins, twice the price, only the level can stand in
        // the way.
        GameRun run(Profile(49, 20000));
        Open(run);
        ASSERT_EQ(run.Run("tap SpaceshipLock1"), std::nullopt);
        ASSERT_EQ(run.Run("wait window:WindowSpaceshipInfo 3"), std::nullopt);
        EXPECT_EQ(Ships().infoText->text(), "Your level is too low to buy this spaceship, required: 50");
        EXPECT_TRUE(Ships().buttonLocks[0]->activeSelf());
        EXPECT_FALSE(Ships().WindowBuySpaceship->isOpen);
    }
    GameRun run(Profile(50, 20000));
    Open(run);
    ASSERT_EQ(run.Run("tap SpaceshipLock1"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowBuySpaceship 3"), std::nullopt);
    EXPECT_EQ(Ships().spaceshipBuyInfo->text(), "Do you want to buy this spaceship?");
    EXPECT_EQ(Ships().spaceshipBuyPrice->text(), "10 000") << "as the catalogue writes it";
    EXPECT_TRUE(Ships().WindowInformation->isOpen == false);
    EXPECT_EQ(run.Run("tap ButtonBuySpaceshipNo"), std::nullopt);
    run.Frames(40);
    EXPECT_FALSE(Ships().WindowBuySpaceship->isOpen);
    EXPECT_EQ(run.Run("wait window:WindowSpaceships 1"), std::nullopt) << "the catalogue stays";
}

TEST_F(Catalogue, ConfirmingBuysOnlyWithTheWholePriceThroughTheCoinRoutine) {
    // The level is enough and the coins are one short of 10000, so only the price can refuse the
    // purchase.
    GameRun run(Profile(50, 9999));
    Open(run);
    ASSERT_EQ(run.Run("tap SpaceshipLock1"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowBuySpaceship 3"), std::nullopt);
    // The note gets one frame to compare the price with the player's coins.
    run.Frames(1);
    auto* why = run.host().scene().Find(controls::kBuySpaceshipYes)->GetComponent<ButtonWhyNot>();
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->note->activeSelf()) << "Yes says why it cannot buy, before it is pressed";
    ASSERT_EQ(run.Run("tap ButtonBuySpaceshipYes"), std::nullopt);
    run.Frames(30);
    EXPECT_TRUE(Ships().WindowBuySpaceship->isOpen) << "9999 coins buy nothing";
    EXPECT_EQ(run.player().shipUnlocked[0], 0);
    EXPECT_EQ(run.player().money, 9999);

    // This coin completes the price. The 80 frames let the money text reach 10 000 and the note go
    // away.
    run.manager().AddMoney(1);
    run.Frames(80);
    EXPECT_FALSE(why->note->activeSelf());
    ASSERT_EQ(run.Run("tap ButtonBuySpaceshipYes"), std::nullopt);
    EXPECT_FALSE(Ships().buttonLocks[0]->activeSelf());
    EXPECT_EQ(run.player().shipUnlocked[0], 1);
    EXPECT_EQ(run.player().money, 0);
    EXPECT_EQ(run.player().moneySpent, 10000);
    // The player's money is already 0 while the text is still on its way: its first step took 500
    // off 10 000.
    EXPECT_EQ(run.manager().moneyText->text(), "9 500") << "counted down";
    // Both values are asked for in one condition, so the wait ends only when the unlock and the
    // payment are stored together.
    ASSERT_TRUE(run.Until([&] { return run.Stored().shipUnlocked[0] == 1 && run.Stored().money == 0; }, 2));
    EXPECT_EQ(Spaceship::selected, 0) << "bought, not selected";
    run.Frames(40);
    EXPECT_FALSE(Ships().WindowBuySpaceship->isOpen);
    EXPECT_EQ(run.Run("wait window:WindowSpaceships 1"), std::nullopt);
}

TEST_F(Catalogue, SelectingAShipLightsItsButtonAndPutsItOnTheRigAndTheMenu) {
    // Ship n uses entry n - 1 of the unlocks and locks, and ship 0 has no entry. Here ships 1 and
    // 3 are owned and ship 2 is still locked.
    GameRun run(Profile(100, 0, R"("shipUnlocked":[1,0,1,0])"));
    Open(run);
    EXPECT_FALSE(Ships().buttonLocks[0]->activeSelf());
    EXPECT_TRUE(Ships().buttonLocks[1]->activeSelf());
    EXPECT_FALSE(Ships().buttonLocks[2]->activeSelf());
    EXPECT_NE(run.Run("tap Spaceship2"), std::nullopt) << "behind its lock";
    ASSERT_EQ(run.Run("tap Spaceship3"), std::nullopt);
    EXPECT_EQ(Spaceship::selected, 3);
    EXPECT_EQ(run.Stored().shipSelected, 3);
    EXPECT_EQ(Ships().GetSpeed(), 4);
    // All five buttons are compared, so a button left lit from an earlier selection would fail as
    // well.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Ships().spaceshipButtons[i]->color(), i == 3 ? Ships().buttonSelected : Ships().buttonNormal) << i;
    for (auto& r : Ships().spaceship) EXPECT_EQ(r->sprite(), Ships().spaceshipsSprites[3]);
    EXPECT_EQ(Ships().spaceshipButtonIcon->sprite(), Ships().spaceshipsSprites[3]);
    // The size also shows that the loop over the rig above did not pass on an empty list.
    EXPECT_EQ(Ships().spaceship.size(), 2u) << "both ships of the rig";
}

}  // namespace
}  // namespace floemark
