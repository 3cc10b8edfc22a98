// The flight world as the game's scene builds it: what the spawners and boosters are
// given to create, and the rig's layout the flight objects' bounds rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/GameArt.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flight/CameraShake.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/FlightWorld.h"
#include "game/flight/MeteorBehavior.h"
#include "game/flow/GameRun.h"
#include "game/graphics/MapGenerator.h"

namespace floemark {
namespace {

using engine::GameObject;
using testing_support::FlightWorld;

TEST(FlightScene, FifteenRocksPerEnvironmentLightAndHeavyCrossTheFieldInAFewSeconds) {
    FlightWorld w;
    Manager& m = *w.manager;
    bool heavy = false, light = false;
    for (const std::vector<engine::Template>* list : {&m.asteroids, &m.asteroidsMagma, &m.asteroidsIce}) {
        ASSERT_EQ(list->size(), 15u);
        // Starts again for every environment, as the order from small to big holds within one list
        // and not across them.
        float lastMass = 0;
        for (const engine::Template& t : *list) {
            GameObject& rock = w.world.scene.Instantiate(t, m.asteroidParent.Get(), {0, 10, 0});
            EXPECT_EQ(rock.tag(), "Asteroid");
            const float mass = rock.GetComponent<engine::Rigidbody2D>()->mass();
            EXPECT_GE(mass, lastMass) << t.name << ": the wave types go from small to big";
            lastMass = mass;
            // Gathered over all the rocks and checked after the loops: at least one must weigh
            // more than 80 and one less than 10.
            heavy = heavy || mass > 80;
            light = light || mass < 10;
            auto* outline = rock.GetComponent<engine::PolygonCollider2D>();
            ASSERT_NE(outline, nullptr);
            EXPECT_GE(outline->points().size(), 3u);
            auto* meteor = rock.GetComponent<MeteorBehavior>();
            // The time formula below holds for rocks moved as light objects, so this is required
            // first. With the distance 5.7 and the speed force * 4 * 0.02, the limits of 1.5 and 6
            // seconds allow a force between about 11.9 and 47.5.
            ASSERT_TRUE(meteor->lightObject) << t.name;
            // From y = -2.7 to 3 at the slowest ship's top speed of 4.
            const float crossing = 5.7f / (meteor->force * 4 * 0.02f);
            EXPECT_GT(crossing, 1.5f) << t.name;
            EXPECT_LT(crossing, 6) << t.name;
            // The rock is removed before the next one is placed at the same spot.
            w.world.scene.Destroy(&rock);
        }
    }
    EXPECT_TRUE(heavy);
    EXPECT_TRUE(light);
}

TEST(FlightScene, PickupsPlanetsAndTheCameraAreWiredAsTheFlightExpects) {
    FlightWorld w;
    Manager& m = *w.manager;
    ASSERT_EQ(m.reqCollectible.size(), 4u);
    const char* tags[] = {"GemBlue", "GemRed", "GemGreen", "AddIce"};
    // The index order is shared with the requirement counters: three gem colours and then the ice
    // refill, which is the one without a decoration child.
    for (size_t i = 0; i < 4; ++i) {
        GameObject& o = w.world.scene.Instantiate(m.reqCollectible[i], m.collectiblesParent.Get());
        EXPECT_EQ(o.tag(), tags[i]);
        EXPECT_TRUE(o.GetComponent<engine::CircleCollider2D>()->isTrigger());
        EXPECT_EQ(o.GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
        EXPECT_TRUE(o.GetComponent<CollectiblesMovement>()->useCollectedEffect) << "a vanishing gem needs its sprite";
        EXPECT_EQ(o.transform().childCount(), i < 3 ? 1 : 0) << "gems carry a decoration";
    }
    EXPECT_EQ(w.world.scene.Instantiate(m.fuelPrefab, nullptr).tag(), "Fuel");
    GameObject& planet = w.world.scene.Instantiate(m.planet, m.planetParent.Get());
    auto* parts = planet.GetComponent<PlanetCollectChilds>();
    ASSERT_NE(parts, nullptr);
    // Map generation draws a planet into these four parts, so a planet prefab lacking one of them
    // could not be painted.
    EXPECT_TRUE(parts->textureRender && parts->textureMask && parts->textureShadow && parts->textureLight);
    EXPECT_GE(w.mapGenerator->palette.height(), 21);
    EXPECT_GE(w.mapGenerator->palette.width(), 7);
    ASSERT_NE(CameraShake::Instance, nullptr);
    EXPECT_EQ(CameraShake::Instance->gameObject().name(), "Main Camera");
    // The rig sits at the origin, unturned and unscaled; its ice carries the tag others look for.
    EXPECT_EQ(w.rig->transform().position(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(w.ice->gameObject().tag(), "Ice");
    // The pointers are compared, so the object found by name must be the very one the ice holds,
    // not another of the same name.
    EXPECT_EQ(w.world.scene.Find("IceFragmentsParent"), &w.ice->SpawnedIceFragments->gameObject());
    EXPECT_EQ(m.spaceship.Get(), &w.rig->gameObject());
}

TEST(FlightScene, AShipChosenBetweenFlightsHangsOutsideItsEndOfTheTetherWithItsFlamesOnItsNozzles) {
    // The selected ship is static and outlives this world, so it is put back at the end for the
    // tests that follow. The checks in between are EXPECTs, which do not leave the function on
    // failure, so the last line is still reached.
    const int was = Spaceship::selected;
    Spaceship::selected = 0;
    FlightWorld w;
    w.Step();
    // The world starts with ship 0, so each selection is a real change, including the return to 0
    // at the end.
    for (int ship : {2, 4, 1, 0}) {
        SCOPED_TRACE("ship " + std::to_string(ship));
        w.spaceship->SelectSpaceship(ship);  // as the menu's ship window does
        w.Step();
        for (engine::Transform* s : {w.rig->shipLeft.Get(), w.rig->shipRight.Get()}) {
            const auto* look = s->gameObject().GetComponent<engine::SpriteRenderer>();
            // The picture's width tells which ship is shown; both ends of the tether must have
            // changed.
            EXPECT_EQ(look->sprite()->texture()->picture().width(), GameArt::Get().Ship(ship).picture.width());
            // The tether's end is the inner wing tip; the ship lies outside it.
            float x0 = 1e9f, x1 = -1e9f;
            // Maps the sprite's unit square to the world. Taking the smallest and largest x of its
            // two lower corners gives the ship's sides even when the sprite is mirrored.
            const engine::Affine2 unit = look->UnitToWorld();
            for (float u : {0.0f, 1.0f})
                x0 = std::min(x0, unit.Apply({u, 0}).x), x1 = std::max(x1, unit.Apply({u, 0}).x);
            // The rig is centred on x = 0, so a negative end is the left ship and its right side
            // must touch the tether; for the right ship it is the left side.
            const float end = s->position().x;
            if (end < 0) EXPECT_NEAR(x1, end, 1e-4f) << s->gameObject().name();
            else EXPECT_NEAR(x0, end, 1e-4f) << s->gameObject().name();
            size_t burning = 0;
            for (engine::Transform* f : s->children()) {
                // Inactive flames may remain from another ship with more nozzles, so only the
                // active ones are counted.
                if (f->gameObject().name() != "Flame" || !f->gameObject().activeSelf()) continue;
                ++burning;
                EXPECT_GT(f->position().x, x0) << "on the ship";
                EXPECT_LT(f->position().x, x1) << "on the ship";
            }
            EXPECT_EQ(burning, GameArt::Get().ShipNozzles(ship).size());
        }
    }
    Spaceship::selected = was;
}

// What a frame drawn by the game shows around a point of the world: the average and the
// brightest relative luminance of its lit pixels (the night sky left out), and its pixels.
struct Seen {
    // Holds the sum of the luminances while the pixels are scanned and becomes the average at the
    // end. It stays 0 if no pixel was lit.
    double mean = 0;
    float brightest = 0;
    std::vector<engine::Color> pixels;
};
// Undoes the sRGB curve for each channel before weighting, as the channel values are not
// proportional to light: 0.5 becomes about 0.21. The channels are expected in the range 0 to 1.
float Luminance(engine::Color c) {
    auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
Seen Around(const engine::Picture& frame, engine::Vector2 at, float radius) {
    Seen seen;
    int lit = 0;
    // The view is 5.4 units high with its centre at the origin, and row 0 is its bottom. At a
    // height of 540 a pixel is 0.01 units, so the centre of row 0 lies at y = -2.695.
    const float unitsPerPixel = 5.4f / static_cast<float>(frame.height());
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const float wx = (static_cast<float>(x) + 0.5f - static_cast<float>(frame.width()) / 2) * unitsPerPixel;
            const float wy = (static_cast<float>(y) + 0.5f) * unitsPerPixel - 2.7f;
            if ((wx - at.x) * (wx - at.x) + (wy - at.y) * (wy - at.y) > radius * radius) continue;
            const engine::Color c = frame.GetColor(x, y);
            // Stored before the dark pixels are skipped, so comparing two of these lists covers
            // the sky as well as the lit parts.
            seen.pixels.push_back(c);
            const float l = Luminance(c);
            if (l < 0.02f) continue;
            seen.mean += l;
            seen.brightest = std::max(seen.brightest, l);
            ++lit;
        }
    if (lit > 0) seen.mean /= lit;
    return seen;
}

TEST(FlightScene, PlanetsAreTheSkysOwnDimAndBehindTheRig) {
    flowtest::GameRun run(flowtest::Profile(3));
    run.ToMenu();
    run.FlyMission();
    Manager& m = run.manager();
    // The spawners are stopped before the field is cleared; otherwise a new planet or rock could
    // appear in the pictures compared below.
    m.StopRoutine(m.instantiatePlanetsHandle);
    m.StopRoutine(m.instantiateAsteroidsHandle);
    m.DeleteAllObjects();
    m.shipCurrentSpeed = 0;  // nothing moves while we look
    run.Frames(2);
    engine::RenderModule* screen = run.host().renderer();
    ASSERT_NE(screen, nullptr);
    engine::Scene& scene = run.host().scene();
    const engine::Vector2 ice = run.ice().transform().position().xy();
    // The ship hangs outside its end of the tether, so the sample point is moved 0.2 to the left
    // to lie on the ship and not at its wing tip.
    const engine::Vector2 ship = m.spaceship->transform().Find("ShipLeft")->position().xy() + engine::Vector2{-0.2f, 0};
    screen->Render(scene);
    // The picture without any planet, against which all later frames are measured.
    const engine::Picture alone = screen->ReadPixels();
    const Seen iceAlone = Around(alone, ice, 0.15f), shipAlone = Around(alone, ship, 0.12f);
    // Planets of every kind: the spawner's seeds.
    for (int seed : {1, 7, 42, 99, 123, 555, 1000, 2024, 3333, 4321, 5000, 6789, 7777, 8888, 9999}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        GameObject& planet = scene.Instantiate(m.planet, m.planetParent.Get(), {0, 0, 0}, 0);
        // The seed has to be set before GenerateMap, which uses it to paint this planet's parts.
        m.mapGen->seed = seed;
        auto* parts = planet.GetComponent<PlanetCollectChilds>();
        m.mapGen->GenerateMap(parts->textureRender.Get(), parts->textureMask.Get(), parts->textureShadow.Get(),
                              parts->textureLight.Get(), false);
        // Half the map's size at a hundred pixels to the unit: a map of 120 gives 0.6. The sample
        // below uses nine tenths of it to stay clear of the planet's rim.
        const float radius = static_cast<float>(m.mapGen->mapSize) / 200;
        // Down in the open sky: dim beside the rig, a third of its pictures' light at most.
        planet.transform().SetPosition({0, -1.6f, 0});
        screen->Render(scene);
        const Seen sky = Around(screen->ReadPixels(), {0, -1.6f}, radius * 0.9f);
        // The limit is a third of the dimmer of the two, so the planet stays well below both the
        // ice and the ship.
        EXPECT_LT(sky.mean, std::min(iceAlone.mean, shipAlone.mean) / 3);
        EXPECT_LT(sky.brightest, 0.25f);
        // Right behind the ice and a ship: they show as they do without it.
        for (engine::Vector2 behind : {ice, ship}) {
            planet.transform().SetPosition({behind.x, behind.y, 0});
            screen->Render(scene);
            const engine::Picture frame = screen->ReadPixels();
            // The pixels must match exactly, not just nearly, which works because nothing moves
            // between the pictures. The circles are smaller than those used for the brightness,
            // keeping away from the edges where the planet may show.
            EXPECT_EQ(Around(frame, ice, 0.1f).pixels, Around(alone, ice, 0.1f).pixels);
            EXPECT_EQ(Around(frame, ship, 0.06f).pixels, Around(alone, ship, 0.06f).pixels);
        }
        scene.Destroy(&planet);
        // One frame lets the removal take effect, so the next seed is drawn with its own planet
        // alone.
        run.Frames(1);
    }
}

TEST(FlightScene, TheStarFieldCoversTheWholeViewAllTheWay) {
    FlightWorld w;
    w.Step();
    w.Fly(8);
    engine::Transform* field =
        w.world.scene.Find("StarField") ? &w.world.scene.Find("StarField")->transform() : nullptr;
    ASSERT_NE(field, nullptr);
    // Thirty seconds of flight at speed 8, checked at every frame, because a gap between tiles
    // could last for a single frame while one is replaced.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        w.Step();
        float covered = -2.7f;  // the view's lowest line still to cover
        std::vector<std::pair<float, float>> spans;
        for (engine::Transform* tile : field->children()) {
            // A tile about to be removed does not count as cover, so its successor must already be
            // in place.
            if (tile->gameObject().IsPendingDestroy()) continue;
            const float half = tile->gameObject().GetComponent<engine::SpriteRenderer>()->sprite()->size().y *
                               tile->localScale().y / 2;
            spans.push_back({tile->position().y - half, tile->position().y + half});
        }
        // Sorted by lower edge, the spans can be joined in one pass. Spans of -4 to 0.5 and 0.4 to
        // 5 raise the covered line from -2.7 to 0.5 and then to 5. If the second began at 0.6 the
        // line would stay at 0.5 and the check would fail.
        std::sort(spans.begin(), spans.end());
        for (auto [lo, hi] : spans)
            if (lo <= covered) covered = std::max(covered, hi);
        ASSERT_GE(covered, 2.7f) << "frame " << frame;
    }
}

}  // namespace
}  // namespace floemark
