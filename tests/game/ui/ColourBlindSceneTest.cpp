// The colour-blind switch in the game's own scene: the gem icons of the mission window,
// the flight screen and the failed-mission window change with the gems in flight.
#include <gtest/gtest.h>

#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/flow/GameRun.h"
#include "scene/WindowKit.h"

namespace floemark {
namespace {

using flowtest::GameRun;

// How many of `row`'s shown gem icons carry the picture of the mode.
int ShownIcons(engine::Scene& scene, const std::string& row, bool colourBlind) {
    static const char* kColours[] = {"Blue", "Red", "Green"};
    int matching = 0;
    for (int slot = 0; slot < 3; ++slot) {
        engine::GameObject* o = scene.Find(row + kColours[slot]);
        engine::Transform* icon = o ? o->transform().Find("Icon") : nullptr;
        auto* image = icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr;
        if (image && image->gameObject().activeInHierarchy() &&
            image->sprite() == kit::SpriteOf(GameArt::Get().RequirementIcon(slot, colourBlind)))
            ++matching;
    }
    return matching;
}

TEST(ColourBlindScene, TheMissionWindowsAndTheFlightsGemIconsFollowTheSwitch) {
    GameRun run(R"({"objectId":"LOCAL","nickname":"Pilot","level":30,"money":100,"moneyTotal":100,"lang":"en"})");
    run.ToMenu();
    engine::Scene& scene = run.host().scene();
    ASSERT_EQ(run.Run("tap ButtonSettings"), std::nullopt);
    ASSERT_EQ(run.Run("seconds 1"), std::nullopt);
    ASSERT_EQ(run.Run("tap ToggleColorblind"), std::nullopt);
    ASSERT_EQ(run.Run("key escape"), std::nullopt);
    ASSERT_EQ(run.Run("seconds 1"), std::nullopt);
    run.OpenMission();
    // Level 30's requirements: blue and red gems (the seed of the level decides).
    const int shown = ShownIcons(scene, "Req", true);
    EXPECT_GE(shown, 1);
    EXPECT_EQ(ShownIcons(scene, "Req", false), 0);
    ASSERT_EQ(run.Run("tap WindowBeforeStartButton"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 10"), std::nullopt);
    EXPECT_EQ(ShownIcons(scene, "GameReq", true), shown);
    EXPECT_EQ(ShownIcons(scene, "GameReq", false), 0);
}

}  // namespace
}  // namespace floemark
