/*
 * Checks the ship selection: the getters read the selected ship, and the selection is static state
 * that outlives a scene. A loaded profile then replaces it with its own choice, and
 * SelectSpaceshipSave writes a new choice to the player and the store.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using testing_support::GameTestWorld;

TEST(Spaceship, TheGettersReadTheSelectedShip) {
    GameTestWorld w;
    w.Step();
    EXPECT_EQ(w.spaceship->GetSpeed(), 1.0f);  // ship 0 right after launch
    w.spaceship->SelectSpaceship(4);
    EXPECT_EQ(w.spaceship->GetIceDurability(), 0.3f);
    EXPECT_EQ(w.spaceship->GetMultiplier(), 4.5f);
    EXPECT_EQ(w.spaceship->GetSpeed(), 5.0f);
    EXPECT_EQ(w.spaceship->GetFuel(), 1.0f);
    EXPECT_EQ(w.spaceship->GetAgility(), 1.0f);
}

TEST(Spaceship, TheSelectionOutlivesTheSceneAndFollowsTheLoadedProfile) {
    {
        GameTestWorld w;
        w.Step();
        w.spaceship->SelectSpaceship(3);
    }
    GameTestWorld w(false);
    // No step has run yet, so this is still the 3 chosen in the destroyed world, with its speed of
    // 4.
    EXPECT_EQ(Spaceship::Selected().Speed, 4.0f);  // kept across the reload, before the profile loads
    w.player().shipSelected = 2;
    w.player().objectId = "abcdef";
    // After the steps the profile's 2 replaces the kept 3.
    w.Step(3);
    EXPECT_EQ(Spaceship::selected, 2);
}

TEST(Spaceship, SavingTheChoiceStoresOnTheDeviceOnly) {
    GameTestWorld w;
    w.player().objectId = "abcdef";
    w.spaceship->SelectSpaceshipSave(1);
    EXPECT_EQ(w.player().shipSelected, 1);
    EXPECT_NE(engine::Platform::store().GetString("playerSave").find(R"("shipSelected":1)"), std::string::npos);
}

}  // namespace
}  // namespace floemark
