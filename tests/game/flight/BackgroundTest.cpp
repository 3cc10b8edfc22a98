// The scrolling background: planets and decorations glide up with the flight, and the
// star field lays tile after tile without end.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/flight/BackgroundMovement.h"
#include "game/flight/BackgroundMovementStars.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::GameObject;
using testing_support::GameTestWorld;

struct BackgroundFixture : ::testing::Test {
    GameTestWorld w;
    engine::Transform* parent = nullptr;
    // The tile's own template is handed to every tile through Tile(), because a tile creates its
    // successor from it.
    engine::Template tile{"Stars",
                          [](GameObject& o) {
                              o.AddComponent<engine::SpriteRenderer>();
                              o.AddComponent<BackgroundMovementStars>();
                          },
                          {}};
    std::vector<std::shared_ptr<engine::Sprite>> pictures{engine::Sprite::FromPicture(engine::Picture(4, 4)),
                                                          engine::Sprite::FromPicture(engine::Picture(4, 4))};
    void SetUp() override {
        parent = &w.world.scene.CreateObject("StarField").transform();
        w.Step();
    }
    BackgroundMovementStars& Tile(float y) {
        GameObject& o = w.world.scene.Instantiate(tile, parent, {0, y, 0}, 0);
        auto& s = *o.GetComponent<BackgroundMovementStars>();
        s.speed = 0.01f;
        s.parent = parent;
        // With two pictures, startSpawnID 1 selects the second, so a tile that ignored the index
        // would show the wrong sprite.
        s.stars = pictures;
        s.startSpawnID = 1;
        s.tile = tile;
        return s;
    }
    void Fly(float speed) {
        w.manager->shipMaximumSpeed = 8;
        w.manager->shipCurrentSpeed = speed;
    }
    // Tiles already marked for destruction are left out, since they can still be among the
    // parent's children.
    std::vector<float> TileHeights() const {
        std::vector<float> out;
        for (engine::Transform* t : parent->children())
            if (!t->gameObject().IsPendingDestroy()) out.push_back(t->position().y);
        return out;
    }
};

TEST_F(BackgroundFixture, AtRestNothingMovesAndNoTileIsLaid) {
    BackgroundMovementStars& s = Tile(0);
    Fly(0);
    w.Step(120);
    EXPECT_EQ(TileHeights(), std::vector<float>{0});
    // inst is still true for a tile that has not laid its successor, and false once it has; the
    // next test sees it cleared.
    EXPECT_TRUE(s.inst);
    // The picture is the chosen one.
    EXPECT_EQ(s.GetComponent<engine::SpriteRenderer>()->sprite(), pictures[1]);
}

TEST_F(BackgroundFixture, ATileAboveTheMiddleLaysOneSuccessorAtTheBottomOnItsFirstStep) {
    BackgroundMovementStars& s = Tile(0.5f);
    Fly(2);     // 0.01 x 1.5 x 2 = 0.03 a step
    w.Step(4);  // three steps
    std::vector<float> ys = TileHeights();
    // The count is asserted first because the heights are then read by index.
    ASSERT_EQ(ys.size(), 2u);
    // The first tile moves in all three steps, from 0.5 to 0.59. Its successor appears at -4.8
    // during the first step and moves only in the other two, reaching -4.74.
    EXPECT_NEAR(ys[0], 0.5f + 3 * 0.03f, 1e-4);
    EXPECT_NEAR(ys[1], -4.8f + 2 * 0.03f, 1e-4);
    EXPECT_FALSE(s.inst);
    EXPECT_EQ(parent->GetChild(1)->gameObject().name(), "Stars");
    auto* next = parent->GetChild(1)->gameObject().GetComponent<BackgroundMovementStars>();
    EXPECT_EQ(next->speed, s.speed);
    EXPECT_EQ(next->GetComponent<engine::SpriteRenderer>()->sprite(), pictures[1]);
    // However long it stays above the middle: one successor.
    w.Step(60);
    EXPECT_EQ(TileHeights().size(), 2u);
}

TEST_F(BackgroundFixture, TheFieldNeverEndsAndTilesGoAboveFourPointEight) {
    Tile(0);
    Fly(8);  // 0.12 a step: 4.8 in 40 steps
    // Twenty seconds hold about a thousand fixed steps, or 120 units of travel, so some 25 tiles
    // of 4.8 pass through the field.
    for (int i = 0; i < 60 * 20; ++i) {
        w.Step();
        std::vector<float> ys = TileHeights();
        ASSERT_GE(ys.size(), 1u);
        ASSERT_LE(ys.size(), 2u);
        bool covered = false;  // some tile holds the middle of the screen
        for (float y : ys) {
            // A tile may overshoot 4.8 by at most the one step of 0.12 that carries it across.
            ASSERT_LE(y, 4.8f + 0.12f + 1e-4);
            // The upper bound has 0.2 of slack because a tile is already past the middle when its
            // successor appears at -4.8, which leaves the two slightly more than 4.8 apart.
            covered = covered || (y > -2.4f && y < 2.4f + 0.2f);
        }
        ASSERT_TRUE(covered) << i;
    }
}

TEST_F(BackgroundFixture, APlanetGlidesAlongItsOwnUpAxisAndLeavesAboveFourPointEight) {
    GameObject& planet = w.world.scene.CreateObject("Planet");
    planet.transform().SetRotation(-90);  // its up axis points right
    planet.AddComponent<BackgroundMovement>().speed = 0.001f;
    Fly(5);
    w.Step(60);                                                                        // fifty steps
    // Each step moves the planet by 0.001 x 5 = 0.005, so fifty steps make 0.25, all of it along x
    // because of the turn.
    EXPECT_NEAR(planet.transform().position().x, 50 * 5 * 0.001f, 5 * 0.001f + 1e-5);  // give or take a step
    EXPECT_NEAR(planet.transform().position().y, 0, 1e-4);
    planet.transform().SetRotation(0);
    // One step of 0.005 lifts the planet from 4.799 to 4.804, past the limit. Two frames last
    // 0.033 s, enough for at least one fixed step of 0.02 s.
    planet.transform().SetPosition({0, 4.799f, 0});
    engine::Ref<GameObject> ref(&planet);
    w.Step(2);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace floemark
