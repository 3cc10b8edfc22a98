// The ship rig: steering zones and band, follow points, the ice's slide and margin, the
// recall when steering stops, the flames, the shield and the boosters' effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flight/BonusExplode.h"
#include "game/flight/BonusMaterialize.h"
#include "game/flight/FlightWorld.h"
#include "game/progression/Spaceship.h"

namespace floemark {
namespace {

using engine::Input;
using engine::Vector3;
using testing_support::FlightWorld;

TEST(SteeringZones, AOneThousandEightyPixelScreenSteersLeftOfTwoSeventyAndRightOfEightTen) {
    struct Case {
        float x;
        bool left, right;
    };
    for (Case c : {Case{0, true, false}, Case{269.9f, true, false}, Case{270, false, false}, Case{540, false, false},
                   Case{810, false, false}, Case{810.1f, false, true}, Case{1079, false, true}}) {
        EXPECT_EQ(SpaceshipController::InLeftZone(c.x, 1080, 1920), c.left) << c.x;
        EXPECT_EQ(SpaceshipController::InRightZone(c.x, 1080, 1920), c.right) << c.x;
    }
    // Whole-pixel division: 1081 / 2 - 1081 / 4 is 540 - 270 on a screen narrower than 9:16.
    EXPECT_TRUE(SpaceshipController::InLeftZone(269, 1081, 2000));
    EXPECT_FALSE(SpaceshipController::InLeftZone(270, 1081, 2000));
    EXPECT_TRUE(SpaceshipController::InRightZone(811, 1081, 2000));
}

// A wider screen has the 9:16 play area in its middle (height x 9 / 16 pixels wide): the
// zones are that area's outer quarters, each reaching on to its side of the screen.
TEST(SteeringZones, AWideScreenSteersOnTheOuterQuartersOfTheUprightPlayAreaInItsMiddle) {
    struct Case {
        int w, h;
        int leftBelow, rightAbove;  // the left zone is x < leftBelow, the right x > rightAbove
    };
    for (Case c : {Case{1024, 768, 296 + 108, 296 + 324}, Case{844, 390, 312 + 55, 312 + 163},
                   Case{1280, 800, 415 + 113, 415 + 337}, Case{2560, 720, 1077 + 101, 1077 + 303},
                   Case{390, 844, 98, 292}, Case{320, 568, 80, 238}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const float below = static_cast<float>(c.leftBelow), above = static_cast<float>(c.rightAbove);
        EXPECT_TRUE(SpaceshipController::InLeftZone(0, c.w, c.h));
        EXPECT_TRUE(SpaceshipController::InLeftZone(below - 0.5f, c.w, c.h));
        EXPECT_FALSE(SpaceshipController::InLeftZone(below, c.w, c.h));
        EXPECT_FALSE(SpaceshipController::InRightZone(above, c.w, c.h));
        EXPECT_TRUE(SpaceshipController::InRightZone(above + 0.5f, c.w, c.h));
        EXPECT_TRUE(SpaceshipController::InRightZone(static_cast<float>(c.w), c.w, c.h));
        // The stand-in fingers of the keys and the scripts touch inside their zones.
        EXPECT_TRUE(SpaceshipController::InLeftZone(engine::SteeringZones::LeftFingerX(c.w, c.h), c.w, c.h));
        EXPECT_TRUE(SpaceshipController::InRightZone(engine::SteeringZones::RightFingerX(c.w, c.h), c.w, c.h));
    }
}

TEST(SteeringZones, TheBandOfOnePointEightFiveIsOpen) {
    EXPECT_FALSE(SpaceshipController::InSteeringBand(1.85f));
    EXPECT_FALSE(SpaceshipController::InSteeringBand(-1.85f));
    EXPECT_TRUE(SpaceshipController::InSteeringBand(std::nextafter(1.85f, 0.0f)));
    EXPECT_TRUE(SpaceshipController::InSteeringBand(std::nextafter(-1.85f, 0.0f)));
}

struct RigFixture : ::testing::Test {
    FlightWorld w;
    SpaceshipController* rig = nullptr;
    void SetUp() override {
        rig = w.rig;
        w.Step();
    }
    engine::Transform& Left() { return *rig->shipLeft; }
    engine::Transform& Right() { return *rig->shipRight; }
    // A finger held at screen pixels, through the frame's input.
    void Touch(std::initializer_list<engine::Vector2> fingers) {
        engine::InputFrame f;
        int id = 1;
        for (engine::Vector2 p : fingers) f.touches.push_back({id++, p, engine::TouchPhase::Moved});
        Input::SetFrame(f);
    }
    static float ScreenY(float worldY) { return (worldY + 2.7f) / 5.4f * 960; }
    // Where the rig holds its ships across: the left one at -x, the right one at x.
    float ShipX() { return rig->shipFollowRight->localPosition().x; }
    // Both ships, and the points they fly to, at these heights.
    void Hold(float left, float right) {
        for (engine::Transform* t : {&Left(), rig->shipFollowLeft.Get()}) t->SetLocalPosition({-ShipX(), left, 0});
        for (engine::Transform* t : {&Right(), rig->shipFollowRight.Get()}) t->SetLocalPosition({ShipX(), right, 0});
    }
};

TEST_F(RigFixture, AFingerMovesItsZonesFollowPointWhichTheBandClampsAndTheShipFollowsAtItsAgility) {
    w.Fly(4);
    Touch({{20, ScreenY(1.0f)}, {520, ScreenY(-1.7f)}, {270, ScreenY(0.5f)}});
    w.Step();
    EXPECT_NEAR(rig->shipFollowLeft->localPosition().y, 1.0f, 1e-4);
    EXPECT_NEAR(rig->shipFollowRight->localPosition().y, -1.5f, 1e-6);  // -1.7 clamped
    // Ship 0 has agility 3: three units a second, one frame so far.
    EXPECT_NEAR(Left().localPosition().y, 3.0f / 60, 1e-5);
    EXPECT_NEAR(Right().localPosition().y, -3.0f / 60, 1e-5);
    EXPECT_EQ(Left().localPosition().x, -ShipX());

    // Outside the band nothing moves; the last touch of a zone wins.
    Touch({{20, ScreenY(2.0f)}, {30, ScreenY(0.2f)}, {40, ScreenY(-0.4f)}});
    w.Step();
    EXPECT_NEAR(rig->shipFollowLeft->localPosition().y, -0.4f, 1e-4);
    Input::Clear();
    w.Step(60);
    EXPECT_NEAR(Left().localPosition().y, -0.4f, 1e-5);
    EXPECT_NEAR(Right().localPosition().y, -1.5f, 1e-5);
}

// On a screen wider than the game's 9:16 play area the ships fly in the middle of it; a
// finger held on a ship's own picture steers that ship, whatever the screen's shape.
TEST_F(RigFixture, AFingerOnAShipSteersItOnEveryShapeOfScreen) {
    struct Screen {
        int w, h;
    };
    for (Screen s : {Screen{390, 844}, Screen{1024, 768}, Screen{844, 390}, Screen{1280, 800}, Screen{2560, 720},
                     Screen{320, 568}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Input::SetScreenSize(s.w, s.h);
        w.Fly(4);
        for (engine::Transform* follow : {rig->shipFollowLeft.Get(), rig->shipFollowRight.Get()})
            follow->SetLocalPosition({follow->localPosition().x, 0, 0});
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const float leftX = camera->WorldToScreenPoint(Left().position()).x;
        const float rightX = camera->WorldToScreenPoint(Right().position()).x;
        ASSERT_GT(leftX, 0);
        ASSERT_LT(rightX, s.w);
        const float up = camera->WorldToScreenPoint({0, 1.0f, 0}).y, down = camera->WorldToScreenPoint({0, -1.0f, 0}).y;
        Touch({{leftX, up}, {rightX, down}});
        w.Step();
        EXPECT_NEAR(rig->shipFollowLeft->localPosition().y, 1.0f, 1e-3);
        EXPECT_NEAR(rig->shipFollowRight->localPosition().y, -1.0f, 1e-3);
        // Between the two ships, the middle of the play area, nothing steers.
        Touch({{s.w / 2.0f, down}, {(leftX + s.w / 2.0f) / 2 + 2, down}});
        w.Step();
        EXPECT_NEAR(rig->shipFollowLeft->localPosition().y, 1.0f, 1e-3);
        Input::Clear();
    }
    Input::SetScreenSize(540, 960);
}

TEST_F(RigFixture, WithTheLeftShipOneUnitHigherForHalfASecondTheIceSlidesHalfTheTetherRight) {
    w.Fly(4);
    rig->icePos = 0.3f;
    Hold(0.5f, -0.5f);
    w.Step(30);
    EXPECT_NEAR(rig->icePos, 0.8f, 1e-4);
    // The ice hangs on the tether at that place, turned toward the right ship.
    const float x = ShipX();
    Vector3 ice = rig->ice->localPosition();
    EXPECT_NEAR(ice.x, -x + 2 * x * 0.8f, 1e-4);
    EXPECT_NEAR(ice.y, 0.5f - 0.8f, 1e-4);
    EXPECT_NEAR(rig->ice->localRotation(), std::atan2(-1.0f, 2 * x) * engine::kRad2Deg, 0.01);

    // Level ships: it stays where it is.
    Hold(0.5f, 0.5f);
    w.Step(30);
    EXPECT_NEAR(rig->icePos, 0.8f, 1e-4);
}

TEST_F(RigFixture, TheIceKeepsAMarginFromTheShipsThatGrowsWithItsSize) {
    EXPECT_FLOAT_EQ(SpaceshipController::IceMargin(100), 0.14f);
    EXPECT_FLOAT_EQ(SpaceshipController::IceMargin(0), 0.07f);
    w.Fly(4);
    // The block slides as far as its margin lets it, drawn as it is, whatever the tilt.
    struct Case {
        float durability, low, high;
    };
    for (Case c : {Case{100, 0.14f, 0.86f}, Case{50, 0.105f, 0.895f}, Case{10, 0.077f, 0.923f}}) {
        w.ice->durability = c.durability;
        w.ice->CalculateScale();
        for (float tilt : {1.5f, 0.4f}) {
            Hold(tilt, -tilt);
            w.Step(240);
            EXPECT_NEAR(rig->icePos, c.high, 1e-5) << c.durability << " at tilt " << tilt;
            Hold(-tilt, tilt);
            w.Step(240);
            EXPECT_NEAR(rig->icePos, c.low, 1e-5) << c.durability << " at tilt " << tilt;
        }
    }
}

// Whether a point of the world lies on a drawn pixel of `look` (not a see-through one), as
// it is drawn now: turned, scaled and flipped.
bool OnDrawnPixel(const engine::SpriteRenderer& look, engine::Vector2 world) {
    const engine::Sprite* sprite = look.sprite().get();
    if (!sprite || !look.enabled() || !look.gameObject().activeInHierarchy() || look.color().a <= 0) return false;
    const engine::Vector2 unit = look.UnitToWorld().Inverse().Apply(world);
    if (unit.x < 0 || unit.x >= 1 || unit.y < 0 || unit.y >= 1) return false;
    const float u = look.flipX() ? 1 - unit.x : unit.x, v = look.flipY() ? 1 - unit.y : unit.y;
    const engine::Rect& r = sprite->rect();
    const int x = std::min(static_cast<int>(r.x + u * r.width), static_cast<int>(r.xMax()) - 1);
    const int y = std::min(static_cast<int>(r.y + v * r.height), static_cast<int>(r.yMax()) - 1);
    return sprite->texture()->picture().GetPixel(x, y).a > 0;
}

// The ship a picture belongs to: its object or its parent's, whichever is a ship.
std::string PathOf(const engine::SpriteRenderer& look) {
    const engine::Transform* parent = look.transform().parent();
    return parent && parent->gameObject().CompareTag("Spaceship") ? parent->gameObject().name()
                                                                  : look.gameObject().name();
}

// The box a picture covers as drawn now.
struct Bounds {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    explicit Bounds(const engine::SpriteRenderer& look) {
        const engine::Affine2 unit = look.UnitToWorld();
        for (engine::Vector2 c :
             {engine::Vector2{0, 0}, engine::Vector2{1, 0}, engine::Vector2{1, 1}, engine::Vector2{0, 1}}) {
            const engine::Vector2 p = unit.Apply(c);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    bool Meets(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// A point of the ice's drawn pixels that lies on a drawn pixel of a ship or a flame, if
// any: the ice's picture is sampled twice across each of its pixels each way.
std::optional<std::string> IceOnShip(const SpaceshipController& rig) {
    const auto* ice = rig.ice->gameObject().GetComponent<engine::SpriteRenderer>();
    const Bounds iceBox(*ice);
    std::vector<const engine::SpriteRenderer*> near;
    for (const engine::Transform* ship : {rig.shipLeft.Get(), rig.shipRight.Get()})
        for (const engine::SpriteRenderer* look : ship->gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
            if (look->sprite() && look->gameObject().activeInHierarchy() && Bounds(*look).Meets(iceBox))
                near.push_back(look);
    if (near.empty()) return std::nullopt;
    const engine::Rect r = ice->sprite()->rect();
    const engine::Affine2 toWorld = ice->UnitToWorld();
    const int n = 2;
    for (int y = 0; y < static_cast<int>(r.height) * n; ++y)
        for (int x = 0; x < static_cast<int>(r.width) * n; ++x) {
            const engine::Vector2 at = toWorld.Apply(
                {(static_cast<float>(x) + 0.5f) / (r.width * n), (static_cast<float>(y) + 0.5f) / (r.height * n)});
            if (!OnDrawnPixel(*ice, at)) continue;
            for (const engine::SpriteRenderer* look : near)
                if (OnDrawnPixel(*look, at))
                    return look->gameObject().name() + " of " + PathOf(*look) + " at (" + std::to_string(at.x) + ", " +
                           std::to_string(at.y) + ")";
        }
    return std::nullopt;
}

TEST(RigLayout, TheIceAtEitherEndOfItsRangeStaysClearOfBothShipsAndTheirFlamesAtEveryTiltForEveryShip) {
    const int was = Spaceship::selected;
    std::vector<float> heights;
    for (float y = -SpaceshipController::kFollowLimit; y <= SpaceshipController::kFollowLimit + 1e-4f; y += 0.5f)
        heights.push_back(y);
    for (int ship = 0; ship < 5; ++ship) {
        Spaceship::selected = ship;
        FlightWorld w;
        SpaceshipController& rig = *w.rig;
        w.Step();
        w.Fly(Spaceship::Selected().Speed + 3);  // the flames at their longest
        const float x = rig.shipFollowRight->localPosition().x;
        for (float left : heights)
            for (float right : heights)
                for (float durability : {100.0f, 85.0f, 70.0f, 50.0f, 30.0f, 15.0f, 2.0f})
                    for (float end : {0.0f, 1.0f}) {
                        w.ice->durability = durability;
                        w.ice->CalculateScale();
                        for (engine::Transform* t : {rig.shipLeft.Get(), rig.shipFollowLeft.Get()})
                            t->SetLocalPosition({-x, left, 0});
                        for (engine::Transform* t : {rig.shipRight.Get(), rig.shipFollowRight.Get()})
                            t->SetLocalPosition({x, right, 0});
                        // Pushed to the end twice: the second frame turns it as it hangs there.
                        for (int frame = 0; frame < 2; ++frame) {
                            rig.icePos = end;
                            w.Step();
                        }
                        const float m = SpaceshipController::IceMargin(durability);
                        EXPECT_NEAR(rig.icePos, end == 0 ? m : 1 - m, 1e-5);
                        if (auto where = IceOnShip(rig))
                            ADD_FAILURE() << "ship " << ship << ", heights " << left << "/" << right << ", ice "
                                          << durability << " at " << rig.icePos << ": on the " << *where;
                    }
    }
    Spaceship::selected = was;
}

TEST_F(RigFixture, WhenSteeringStopsTheShipsGlideBackAndOnlyThenTheIceDriftsToTheMiddle) {
    w.Fly(4);
    rig->icePos = 0.3f;
    rig->shipFollowLeft->SetLocalPosition({-1, 1, 0});
    rig->shipFollowRight->SetLocalPosition({1, 1, 0});
    w.Step(30);
    ASSERT_NEAR(Left().localPosition().y, 1, 1e-5);
    w.manager->canControlUpDownMovement = false;
    w.Step(30);
    // Two thirds of a unit a second on the way back; the ice waits for both ships.
    EXPECT_NEAR(Left().localPosition().y, 1 - 0.5f * 2 / 3, 1e-4);
    EXPECT_NEAR(Right().localPosition().y, 1 - 0.5f * 2 / 3, 1e-4);
    EXPECT_EQ(rig->shipFollowLeft->localPosition().y, 0);
    EXPECT_FLOAT_EQ(rig->icePos, 0.3f);
    // One unit at two thirds a second takes 90 frames and 91 have now passed, so both ships are
    // home. The spare frame may already have moved the ice, so its drift is measured from `back`.
    w.Step(61);
    ASSERT_EQ(Left().localPosition().y, 0);
    ASSERT_EQ(Right().localPosition().y, 0);
    const float back = rig->icePos;
    w.Step(60);
    EXPECT_NEAR(rig->icePos, back + 0.1f, 1e-3);  // a tenth of the tether a second
    w.Step(240);
    EXPECT_EQ(rig->icePos, 0.5f);
    EXPECT_NEAR(rig->ice->localPosition().x, 0, 1e-6);
}

TEST_F(RigFixture, FlamesStretchWithTheSpeedAndShowATenthAtRest) {
    EXPECT_FLOAT_EQ(SpaceshipController::FlameScale(4, 4), 1);
    EXPECT_FLOAT_EQ(SpaceshipController::FlameScale(2, 4), 0.6f);
    EXPECT_FLOAT_EQ(SpaceshipController::FlameScale(0, 4), 0.1f);
    // Before take-off there is no top speed: a tenth, not a division by zero.
    EXPECT_FLOAT_EQ(SpaceshipController::FlameScale(0, 0), 0.1f);
    ASSERT_FALSE(rig->shipEngines.empty());
    EXPECT_FLOAT_EQ(rig->shipEngines[0]->transform().localScale().y, 0.1f);
    w.Fly(2);
    w.Step();
    for (auto& flame : rig->shipEngines) EXPECT_FLOAT_EQ(flame->transform().localScale().y, 0.6f);
}

TEST_F(RigFixture, AShieldAtLevelFiftyOnASpeedThreeShipHoldsFourteenAndAHalfSeconds) {
    Spaceship::selected = 2;  // Speed 3
    w.player().level = 50;
    engine::GameObject& oldFlash = w.world.scene.CreateObject("OldFlash");
    oldFlash.SetTag("ShieldHit");
    rig->ActivateShield();
    ASSERT_TRUE(rig->shield->activeSelf());
    auto* bubble = rig->shield->GetComponent<engine::SpriteRenderer>();
    int full = -1, fading = -1;
    // Finds the first frame at full opacity and the first later one below it. The limit of 20
    // seconds ends the loop for a shield that does not fade, and the assertion on `fading` then
    // fails.
    for (int frame = 0; frame < 60 * 20 && fading < 0; ++frame) {
        w.Step();
        if (full < 0 && bubble->color().a >= 1) full = frame;
        if (full >= 0 && fading < 0 && bubble->color().a < 1) fading = frame;
    }
    EXPECT_EQ(w.CountNamed("OldFlash"), 0);
    ASSERT_GE(full, 0);
    ASSERT_GE(fading, 0);
    EXPECT_NEAR((fading - full) / 60.0, 14.5, 2.5 / 60);
    w.Step(70);
    EXPECT_FALSE(rig->shield->activeSelf());
}

TEST_F(RigFixture, MaterializeMakesOneParticlePerTwoPercentUpToAHundred) {
    struct Case {
        float durability;
        int particles;
    };
    // Half of what is missing, with nothing made above 100: 80 gives 20 / 2 = 10. At 99 half a
    // particle is due and one is made.
    for (Case c : {Case{99, 1}, Case{100, 0}, Case{101, 0}, Case{80, 10}, Case{0, 50}}) {
        w.ice->durability = c.durability;
        rig->ActivateMaterialize();
        EXPECT_EQ(w.CountNamed("Materialize(Clone)"), c.particles) << c.durability;
        for (auto* o : w.world.scene.FindObjectsOfType<BonusMaterialize>()) w.world.scene.Destroy(&o->gameObject());
        w.Step();
    }
    // An ice pickup is worth ten particles, even on full ice; they appear 1 to 3 units out.
    w.ice->durability = 100;
    rig->ActivateMaterializeSmall();
    auto particles = w.world.scene.FindObjectsOfType<BonusMaterialize>();
    EXPECT_EQ(particles.size(), 10u);
    for (auto* p : particles) {
        float d = Vector3::Distance(p->transform().position(), rig->ice->position());
        EXPECT_GE(d, 1 - 1e-4);
        EXPECT_LE(d, 3 + 1e-4);
    }
}

TEST_F(RigFixture, ExplodeSpawnsOneBlastAtTheIce) {
    rig->ice->SetLocalPosition({0.4f, -0.2f, 0});
    // No frame runs between placing the ice and the blast, so the rig cannot put the ice back on
    // the tether first.
    rig->ActivateExplode();
    auto blasts = w.world.scene.FindObjectsOfType<BonusExplode>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->transform().position(), Vector3(0.4f, -0.2f, 0));
    EXPECT_EQ(blasts[0]->transform().parent(), &rig->transform());
}

}  // namespace
}  // namespace floemark
