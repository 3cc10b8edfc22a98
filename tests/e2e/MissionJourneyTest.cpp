// A level-1 mission from the menu to the claimed reward, flown by a scripted pilot who
// gives floemark-sim's steer commands frame by frame from what is on the screen: the ice
// goes for fuel when the tank runs low and keeps out of the way of the rocks coming up.
// Pictures of the screens on the way are saved for a look (FLOEMARK_SCREENSHOT_DIR, or
// the test program's own temporary folder).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/TempDir.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/GameRun.h"

namespace floemark {
namespace {

using engine::Vector3;
using flowtest::GameRun;
using flowtest::Profile;

std::string Shot(const std::string& name) { return (platform_test::PictureFolder() / (name + ".png")).string(); }

void Screenshot(GameRun& run, const std::string& name) {
    const std::string file = Shot(name);
    ASSERT_EQ(run.Run("screenshot " + file), std::nullopt);
    std::cout << "screenshot: " << file << "\n";
}

// The pilot: picks where along the tether the ice should be and tilts the rig toward it.
class Pilot {
public:
    explicit Pilot(GameRun& run) : run_(run) {}

    void Fly() {
        SpaceshipController& rig = *SpaceshipController::Instance;
        const float left = rig.shipLeft->localPosition().x, right = rig.shipRight->localPosition().x;
        const float goal = Goal(rig.ice->position());
        const float want = std::clamp((goal - left) / (right - left), 0.05f, 0.95f);
        const float tilt = std::clamp((want - rig.icePos) * 5, -1.0f, 1.0f);
        std::ostringstream l, r;
        l << "steer left " << tilt / 2;
        r << "steer right " << -tilt / 2;
        ASSERT_EQ(run_.Run(l.str()), std::nullopt);
        ASSERT_EQ(run_.Run(r.str()), std::nullopt);
    }

private:
    // The place with the fewest rocks coming at it soon, pulled toward fuel when the tank
    // wants it.
    float Goal(Vector3 ice) {
        engine::Scene& scene = run_.host().scene();
        const float fuelLeft = run_.manager().fuelCurrent;
        const bool thirsty = fuelLeft < 75;
        const float pull = fuelLeft < 40 ? 40 : 8;  // an empty tank ends the run surer than a rock
        float best = 0, bestScore = -1e9f;
        for (float x = -0.8f; x <= 0.81f; x += 0.1f) {
            float score = -std::fabs(x - ice.x) * 0.3f;  // small moves are cheap
            for (engine::GameObject* rock : scene.FindGameObjectsWithTag("Asteroid")) {
                const Vector3 p = rock->transform().position();
                const float below = ice.y - p.y;
                if (below < -0.3f || below > 2.2f) continue;
                auto* circle = rock->GetComponent<engine::CircleCollider2D>();
                const float reach = (circle ? circle->radius() * rock->transform().lossyScale().x : 0.25f) + 0.35f;
                if (std::fabs(p.x - x) < reach) score -= 10 / (below + 0.5f);
            }
            if (thirsty)
                for (engine::GameObject* fuel : scene.FindGameObjectsWithTag("Fuel")) {
                    const Vector3 p = fuel->transform().position();
                    if (p.y < ice.y + 0.2f && std::fabs(p.x - x) < 0.25f) score += pull;
                }
            if (score > bestScore) {
                bestScore = score;
                best = x;
            }
        }
        return best;
    }

    GameRun& run_;
};

TEST(MissionJourney, ALevelOneMissionFlownByHandIsRewardedWithLevelTwoAndItsCoins) {
    GameRun run(Profile(1, 0), 20240611);
    run.ToMenu();
    Screenshot(run, "menu-level-1");
    run.OpenMission();
    Manager& m = run.manager();
    EXPECT_EQ(m.wbsKilometers->text(), "26 252 km");
    ASSERT_EQ(run.Run("tap WindowBeforeStartButton"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);

    Pilot pilot(run);
    bool shot = false;
    int frames = 0;
    for (; frames < 60 * 90 && m.canControlUpDownMovement; ++frames) {
        pilot.Fly();
        run.Frames(1);
        if (!shot && frames == 60 * 12) {
            Screenshot(run, "flight-level-1");
            shot = true;
        }
    }
    ASSERT_FALSE(m.isEnd) << "the run failed after " << frames / 60.0 << " s with fuel " << m.fuelCurrent << " and ice "
                          << run.ice().durability;
    ASSERT_EQ(run.Run("release left"), std::nullopt);
    ASSERT_EQ(run.Run("release right"), std::nullopt);
    const int ice = static_cast<int>(run.ice().durability);
    EXPECT_GT(ice, 0);
    EXPECT_EQ(run.player().level, 2) << "raised on arrival";

    ASSERT_EQ(run.Run("wait docked 30"), std::nullopt);
    ASSERT_TRUE(run.Until([&] { return m.rewardButtonClaim->activeSelf(); }, 5));
    // Ship 0, Speed 1: the ice's percentage in coins (double when intact) and the level bonus 1.
    const int paid = (ice >= 100 ? 200 : ice) + 1;
    EXPECT_EQ(m.rewardTextCoin->text(), std::to_string(paid));
    EXPECT_EQ(m.rewardTextIceLeft->text(), std::to_string(ice) + "%");
    Screenshot(run, "reward-level-1");
    EXPECT_EQ(run.Stored().money, paid) << "paid on arrival, before the claim";
    ASSERT_EQ(run.Run("tap ButtonClaim"), std::nullopt);
    ASSERT_EQ(run.Run("wait menu 10"), std::nullopt);
    ASSERT_TRUE(run.Until([&] { return m.moneyText->text() == std::to_string(paid); }, 3))
        << "the counter shows the pay once the coin is there";

    const Global::Player stored = run.Stored();
    EXPECT_EQ(stored.level, 2);
    EXPECT_EQ(stored.money, paid);
    EXPECT_EQ(stored.moneyTotal, paid);
    EXPECT_EQ(stored.money, stored.moneyTotal - stored.moneySpent);
    EXPECT_EQ(m.moneyText->text(), std::to_string(paid));
    // The next mission is the next level's, with the tank and the ice full again.
    ASSERT_TRUE(run.Until([&] { return m.fuelCurrent == m.fuelMax && run.ice().durability >= 100; }, 5));
    run.OpenMission();
    EXPECT_EQ(m.wbsLevel->text(), "Level 2");
    EXPECT_EQ(m.wbsKilometers->text(), Global::FormatNumber(Manager::MissionLength(2)) + " km");
}

TEST(MissionJourney, TheScreensAtLevelThirty) {
    GameRun run(Profile(30, 12500, R"("boosters":[2,0,0,0])"), 5);
    run.ToMenu();
    Screenshot(run, "menu-level-30");
    run.OpenMission();
    run.Frames(30);
    Screenshot(run, "before-start-level-30");
    ASSERT_EQ(run.Run("tap WindowBeforeStartButton"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
    run.Frames(150);
    Screenshot(run, "flight-level-30");
    run.manager().fuelCurrent = 0.1f;
    ASSERT_EQ(run.Run("wait ended 5"), std::nullopt);
    run.Frames(150);
    Screenshot(run, "end-of-run-level-30");
}

TEST(MissionJourney, TheShopAndTheGiftOfLevelTwenty) {
    GameRun run(Profile(20, 3000, R"("boosters":[1,0,0,0])"), 3);
    run.ToMenu();
    run.OpenMission();
    ASSERT_EQ(run.Run("tap BonusSelectShield"), std::nullopt);
    ASSERT_EQ(run.Run("wait window:WindowBuyBooster 3"), std::nullopt);
    run.Frames(2);
    Screenshot(run, "booster-shop-level-20");
    ASSERT_EQ(run.Run("tap ButtonBuyBooster"), std::nullopt);
    run.Frames(40);
    ASSERT_EQ(run.Run("tap WindowBeforeStartButton"), std::nullopt);
    ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
    run.Arrive();
    run.ice().durability = 84;
    ASSERT_EQ(run.Run("wait docked 30"), std::nullopt);
    Manager& m = run.manager();
    ASSERT_TRUE(run.Until([&] { return m.addRewardImageGift->activeSelf(); }, 5));
    run.Frames(2);
    Screenshot(run, "reward-gift-level-20");
    ASSERT_EQ(run.Run("tap GiftBox"), std::nullopt);
    run.Frames(12);
    Screenshot(run, "reward-gift-opened-level-20");
}

}  // namespace
}  // namespace floemark
