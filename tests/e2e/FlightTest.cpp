// Whole flights through the game's own scene, headless: the rig steered by scripted
// fingers through a minute of asteroids and fuel pickups, the world cleared after it,
// and a picture of a flight at level 60.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

#include "app/host/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/TempDir.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "game/flight/IceBehaviour.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/graphics/MapGenerator.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"

namespace floemark {
namespace {

using engine::GameObject;
using engine::ScriptedInput;
using engine::Vector3;

// Owns a headless game and its data folder for one test, and stands in for the flight routine and
// the player: TakeOff puts the scene straight into full flight, then the test alternates Steer and
// Frames. The accessors dereference the scene's Instance pointers, so they need the host to have
// built the scene first, which the constructor's order ensures.
class FlightRun {
public:
    explicit FlightRun(uint64_t seed) : host_(Options(dir_, seed)) {
        // A fuel gauge to fly pickups to; the flight screen itself is not part of this.
        // The gauge draws its bar inside a frame of its own, in the upper left corner.
        engine::Canvas& canvas = engine::Ui::CreateCanvas(host_.scene(), "TestGauge", 5);
        engine::Image& frame =
            engine::Ui::CreateImage(canvas.transform(), "FuelFrame", {16, 52}, {0.2f, 0.2f, 0.3f, 1});
        // Both pictures are only set up here; the manager is handed the inner bar, not the frame,
        // as its fuel gauge.
        engine::Ui::Rect(frame).SetAnchoredPosition({-115, 200});
        engine::Image& bar = engine::Ui::CreateImage(frame.transform(), "FuelBar", {14, 50}, {0.9f, 0.5f, 0.3f, 1});
        manager().fuelBar = &bar.gameObject();
        Frames(1);
    }

    // Static because it runs in the constructor's initialiser list, before host_ exists; dir_ is
    // already built by then, being declared first.
    static HostOptions Options(const platform_test::TempDir& dir, uint64_t seed) {
        HostOptions o;
        o.headless = true;
        o.dataDir = dir.path().string();
        o.hasSeed = true;
        o.seed = seed;
        return o;
    }

    Manager& manager() { return *Manager::Instance; }
    IceBehaviour& ice() { return *IceBehaviour::Instance; }
    SpaceshipController& rig() { return *SpaceshipController::Instance; }
    GameHost& host() { return host_; }
    // Every step has the same fixed length, so frame counts stand for game time: the tests below
    // take 60 frames as a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_.Frame(engine::Engine::kHeadlessFrame);
    }

    // What the flight routine does once the rig is at full speed: steering on and the
    // spawners running, the station left behind.
    void TakeOff(int level, int ship) {
        // The ship must be selected before its Speed is read for the maximum speed below.
        Spaceship::selected = ship;
        Global::Instance->player->level = level;
        Manager& m = manager();
        m.shipMaximumSpeed = Spaceship::Selected().Speed + 3;
        m.shipCurrentSpeed = m.shipMaximumSpeed;
        m.targetKilometers = Manager::MissionLength(level);
        // The distance starts at the mission's length and counts down during the flight.
        m.currentKilometers = static_cast<float>(m.targetKilometers);
        m.fuelCurrent = m.fuelMax;
        m.takeFuel = true;
        m.canControlUpDownMovement = true;
        m.spacestation->transform().SetPosition({0, 20, 0});
        // The handles are kept in the manager so that a test can stop the spawners again at the
        // end of the flight.
        m.instantiatePlanetsHandle = m.StartRoutine(m.InstantiatePlanetsRoutine());
        m.instantiateAsteroidsHandle = m.StartRoutine(m.InstantiateAsteroidsRoutine());
        m.instantiateAsteroidsWaveHandle = m.StartRoutine(m.InstantiateAsteroidsWaveRoutine());
        m.instantiateFuelHandle = m.StartRoutine(m.InstantiateFuelRoutine());
    }

    // The player's fingers: the ice goes for a fuel pickup when one is coming, else for
    // the nearest rock while it has ice to spare (a few hits); with less ice it dodges a
    // rock coming straight at it first.
    void Steer() {
        SpaceshipController& r = rig();
        const Vector3 at = r.ice->position();
        // Rocks and pickups are met from below, so the nearest one is the highest that is still
        // lower than the ice. Objects at y -3 or lower are ignored, and the result is null when
        // nothing qualifies.
        auto nearestBelow = [&](const char* tag) -> GameObject* {
            GameObject* best = nullptr;
            for (GameObject* o : host_.scene().FindGameObjectsWithTag(tag)) {
                const Vector3 p = o->transform().position();
                if (p.y < at.y && p.y > -3 && (!best || p.y > best->transform().position().y)) best = o;
            }
            return best;
        };
        GameObject* fuel = nearestBelow("Fuel");
        GameObject* rock = nearestBelow("Asteroid");
        const bool spare = ice().durability >= 80;
        // With no fuel to fetch and no rock to chase, the ice heads back to the middle.
        float goal = 0;
        if (fuel) goal = fuel->transform().position().x;
        else if (rock && spare) goal = rock->transform().position().x;
        // This comes last so that dodging overrides even a fuel pickup. The goal is one unit to
        // the side of the rock on which the ice already is: with the ice at x 0 and the rock at
        // 0.3, the goal is -0.7. A rock exactly in line is passed on its right.
        if (rock && !spare) {
            const Vector3 p = rock->transform().position();
            if (std::fabs(p.x - at.x) < 0.7f && at.y - p.y < 1.5f) goal = p.x > at.x ? p.x - 1 : p.x + 1;
        }
        const float left = r.shipLeft->localPosition().x, right = r.shipRight->localPosition().x;
        // The goal becomes a fraction of the way from the left ship to the right one, the same
        // scale as icePos. With the ships at -1 and 1, a goal of 0.5 gives 0.75; goals beyond a
        // ship stop at 0 or 1.
        const float want = std::clamp((goal - left) / (right - left), 0.0f, 1.0f);
        // The push grows with the distance still to go and is capped once that reaches 0.2. From
        // icePos 0.5 to 0.75 the product is 1.5, cut to 1.2, so the fingers get 0.6 and -0.6.
        const float tilt = std::clamp((want - r.icePos) * 6, -1.2f, 1.2f);
        host_.scriptedInput()->Steer(ScriptedInput::Zone::Left, tilt / 2);
        host_.scriptedInput()->Steer(ScriptedInput::Zone::Right, -tilt / 2);
    }

    // Children already marked for destruction are left out, since they can still be in the list
    // until the scene removes them.
    int ChildCount(const engine::Ref<engine::Transform>& parent) const {
        int n = 0;
        for (engine::Transform* c : parent->children()) n += c->gameObject().IsPendingDestroy() ? 0 : 1;
        return n;
    }

private:
    // Declared before host_ so that the folder exists when the host is built and is removed only
    // after the host is gone.
    platform_test::TempDir dir_;
    GameHost host_;
};

TEST(Flight, AMinuteAtLevelOneHitsRocksThrowsChipsRefuelsAndLeavesNothingBehind) {
    FlightRun run(20240611);
    run.TakeOff(1, 3);  // Speed 4, damage factor 0.6
    Manager& m = run.manager();
    int hits = 0, mostChips = 0, refills = 0, framesInFlight = 0;
    float lastDurability = run.ice().durability, lastFuel = m.fuelCurrent;
    const engine::Ref<engine::Transform> fragments = run.ice().SpawnedIceFragments;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        run.Steer();
        run.Frames(1);
        // Compared frame by frame, so several rocks striking within one frame count as one hit.
        if (run.ice().durability < lastDurability) ++hits;
        // Fuel otherwise runs down, so a rise of more than 1 within a frame is taken as a pickup.
        if (m.fuelCurrent > lastFuel + 1) ++refills;
        lastDurability = run.ice().durability;
        lastFuel = m.fuelCurrent;
        mostChips = std::max(mostChips, run.ChildCount(fragments));
        // Reaches 3600 only if control was on after every single frame; a flight that ended early
        // falls short.
        framesInFlight += m.canControlUpDownMovement ? 1 : 0;
    }
    EXPECT_EQ(framesInFlight, 60 * 60) << "the run lasted the minute; ice " << run.ice().durability << ", fuel "
                                       << m.fuelCurrent;
    EXPECT_GE(hits, 2) << "asteroids hit the ice";
    EXPECT_GE(mostChips, 4) << "chips flew";
    EXPECT_GT(refills, 0) << "a fuel pickup refilled the tank";
    EXPECT_LT(m.currentKilometers, static_cast<float>(m.targetKilometers));

    // The end of the flight, as docking clears up: spawners off, fuel pickups gone, the
    // world deleted.
    for (engine::RoutineHandle* h : {&m.instantiateAsteroidsHandle, &m.instantiateAsteroidsWaveHandle,
                                     &m.instantiatePlanetsHandle, &m.instantiateFuelHandle})
        m.StopRoutine(*h);
    for (GameObject* fuel : run.host().scene().FindGameObjectsWithTag("Fuel")) run.host().scene().Destroy(fuel);
    m.DeleteAllObjects();
    run.Frames(1);
    EXPECT_EQ(run.ChildCount(m.asteroidParent), 0);
    EXPECT_EQ(run.ChildCount(m.planetParent), 0);
    EXPECT_EQ(run.ChildCount(m.collectiblesParent), 0);
    EXPECT_EQ(run.ChildCount(fragments), 0);
    run.Frames(120);
    EXPECT_EQ(run.ChildCount(m.asteroidParent) + run.ChildCount(m.planetParent) + run.ChildCount(fragments), 0)
        << "nothing comes back once the spawners are off";
}

TEST(Flight, AtLevelSixtyTheScreenShowsTheRigRocksOfSeveralSizesAPlanetAndStars) {
    FlightRun run(7);
    run.TakeOff(60, 2);
    Manager& m = run.manager();
    auto planetInView = [&]() -> engine::Transform* {
        for (engine::Transform* p : m.planetParent->children()) {
            auto* parts = p->gameObject().GetComponent<PlanetCollectChilds>();
            auto* render =
                parts && parts->textureRender ? parts->textureRender->GetComponent<engine::SpriteRenderer>() : nullptr;
            if (!render || !render->sprite()) continue;
            // Half the sprite's width at 100 pixels a unit. A planet counts as soon as part of it
            // is inside the band: 300 pixels give a radius of 1.5, so one centred at y -3 reaches
            // up to -1.5 and is in view.
            const float radius = render->sprite()->rect().width / 200;
            const float y = p->position().y;
            if (y + radius > -2.0f && y - radius < 2.4f) return p;
        }
        return nullptr;
    };
    // Rocks on screen, by template: 0-5 small, 6-10 middling, 11-14 big.
    auto sizesInView = [&] {
        bool small = false, big = false;
        int count = 0;
        for (engine::Transform* a : m.asteroidParent->children()) {
            const Vector3 p = a->position();
            if (std::fabs(p.y) > 2.3f || std::fabs(p.x) > 1.4f) continue;
            // Size is judged by mass: a rock from 20 up to 26 adds to the count but is neither
            // small nor big. Every child of the asteroid parent must carry a Rigidbody2D.
            const float mass = a->gameObject().GetComponent<engine::Rigidbody2D>()->mass();
            small = small || mass < 20;
            big = big || mass >= 26;
            ++count;
        }
        return small && big && count >= 4;
    };
    int frame = 0;
    // The scene is checked before each step, so the loop stops with the wanted view still in
    // place. The limit is 18000 frames, five minutes of flight; reaching it means the view never
    // came.
    for (; frame < 60 * 300 && !(planetInView() && sizesInView() && run.ice().durability > 30); ++frame) {
        run.Steer();
        run.Frames(1);
        if (run.ice().durability < 40) run.ice().AddDurability(60);  // in case the planet is slow to come
    }
    ASSERT_LT(frame, 60 * 300) << "no planet came into view with rocks around it";
    ASSERT_TRUE(m.canControlUpDownMovement);

    engine::RenderModule& screen = *run.host().renderer();
    // Drawn once here; the saved picture and the pixels read below both come from this rendering.
    screen.Render(run.host().scene());
    const std::filesystem::path file = platform_test::PictureFolder() / "flight-level-60.png";
    ASSERT_EQ(screen.SavePng(file.string()), std::nullopt);
    std::cout << "screenshot: " << file.string() << " after " << frame / 60.0 << " s\n";

    // The ice and the planet are drawn where they are.
    const engine::Picture shot = screen.ReadPixels();
    // Maps a world position to a pixel for a view 5.4 units high centred on the origin, with the
    // same scale across. In a 300 by 540 picture, x 0.5 gives (100 + 300) / 2 = 200 and y 0 gives
    // row 270. Row 0 is the bottom edge, and nothing is clamped, so the position must lie inside
    // the view.
    auto pixelAt = [&](Vector3 world) {
        const int x = static_cast<int>(
            (world.x / 2.7f * static_cast<float>(shot.height()) + static_cast<float>(shot.width())) / 2);
        const int y = static_cast<int>((world.y + 2.7f) / 5.4f * static_cast<float>(shot.height()));
        return shot.GetPixel(x, y);
    };
    // A pixel in the corner serves as the background colour that the ice and the planet must
    // differ from.
    const engine::Pixel sky = shot.GetPixel(2, 2);
    EXPECT_NE(pixelAt(run.ice().transform().position()), sky);
    // No frame has run since the loop ended, so the planet that ended it is found again.
    engine::Transform* planet = planetInView();
    ASSERT_NE(planet, nullptr);
    // A planet can be in view by its upper rim alone; its centre is compared only when it is above
    // the bottom edge at -2.7, with a small margin.
    if (planet->position().y > -2.6f) {
        EXPECT_NE(pixelAt(planet->position()), sky);
    }
}

}  // namespace
}  // namespace floemark
