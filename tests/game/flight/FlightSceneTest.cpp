// The flight world as the game's scene builds it: what the spawners and boosters are
// given to create, and the rig's layout the flight objects' bounds rely on.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flight/CameraShake.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/FlightWorld.h"
#include "game/flight/MeteorBehavior.h"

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
        // The mass is compared only within one environment, so it starts again at zero for each
        // list. Equal neighbours are allowed.
        float lastMass = 0;
        for (const engine::Template& t : *list) {
            GameObject& rock = w.world.scene.Instantiate(t, m.asteroidParent.Get(), {0, 10, 0});
            EXPECT_EQ(rock.tag(), "Asteroid");
            const float mass = rock.GetComponent<engine::Rigidbody2D>()->mass();
            EXPECT_GE(mass, lastMass) << t.name << ": the wave types go from small to big";
            lastMass = mass;
            // These two gather over all three lists: somewhere there must be a rock above 80 and
            // one below 10, though not in every environment.
            heavy = heavy || mass > 80;
            light = light || mass < 10;
            auto* outline = rock.GetComponent<engine::PolygonCollider2D>();
            ASSERT_NE(outline, nullptr);
            // Fewer than three points would not enclose an area.
            EXPECT_GE(outline->points().size(), 3u);
            auto* meteor = rock.GetComponent<MeteorBehavior>();
            ASSERT_TRUE(meteor->lightObject) << t.name;
            // From y = -2.7 to 3 at the slowest ship's top speed of 4.
            const float crossing = 5.7f / (meteor->force * 4 * 0.02f);
            EXPECT_GT(crossing, 1.5f) << t.name;
            EXPECT_LT(crossing, 6) << t.name;
            // Each rock is removed before the next is made, so they do not pile up at the same
            // spot.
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
    // The order matters: the game picks a prefab by colour index, so the tags must stand in the
    // same order, with the ice refill last.
    const char* tags[] = {"GemBlue", "GemRed", "GemGreen", "AddIce"};
    for (size_t i = 0; i < 4; ++i) {
        GameObject& o = w.world.scene.Instantiate(m.reqCollectible[i], m.collectiblesParent.Get());
        EXPECT_EQ(o.tag(), tags[i]);
        EXPECT_TRUE(o.GetComponent<engine::CircleCollider2D>()->isTrigger());
        // The pickups are triggers on dynamic bodies: they report contact without being pushed,
        // yet a taken one can be flown by setting its velocity.
        EXPECT_EQ(o.GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
        EXPECT_TRUE(o.GetComponent<CollectiblesMovement>()->useCollectedEffect) << "a vanishing gem needs its sprite";
        EXPECT_EQ(o.transform().childCount(), i < 3 ? 1 : 0) << "gems carry a decoration";
    }
    EXPECT_EQ(w.world.scene.Instantiate(m.fuelPrefab, nullptr).tag(), "Fuel");
    GameObject& planet = w.world.scene.Instantiate(m.planet, m.planetParent.Get());
    auto* parts = planet.GetComponent<PlanetCollectChilds>();
    ASSERT_NE(parts, nullptr);
    // All four renderers must be assigned, since the planet's picture is put together from these
    // parts.
    EXPECT_TRUE(parts->textureRender && parts->textureMask && parts->textureShadow && parts->textureLight);
    EXPECT_GE(w.mapGenerator->pallete.height(), 21);
    EXPECT_GE(w.mapGenerator->pallete.width(), 7);
    ASSERT_NE(CameraShake::Instance, nullptr);
    EXPECT_EQ(CameraShake::Instance->gameObject().name(), "Main Camera");
    // The rig sits at the origin, unturned and unscaled; its ice carries the tag others look for.
    EXPECT_EQ(w.rig->transform().position(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(w.ice->gameObject().tag(), "Ice");
    // The parent found by name must be the very object the ice holds, so that both ways of
    // reaching it lead to the same fragments.
    EXPECT_EQ(w.world.scene.Find("IceFragmentsParent"), &w.ice->SpawnedIceFragments->gameObject());
    EXPECT_EQ(m.spaceship.Get(), &w.rig->gameObject());
}

TEST(FlightScene, TheStarFieldCoversTheWholeViewAllTheWay) {
    FlightWorld w;
    w.Step();
    w.Fly(8);
    // Find() may return null, so it is checked before the transform is taken and the assertion can
    // report a missing field.
    engine::Transform* field =
        w.world.scene.Find("StarField") ? &w.world.scene.Find("StarField")->transform() : nullptr;
    ASSERT_NE(field, nullptr);
    // Thirty seconds at speed 8 bring many tile changes, and every frame is checked because a gap
    // might show for only one.
    for (int frame = 0; frame < 60 * 30; ++frame) {
        w.Step();
        float covered = -2.7f;  // the view's lowest line still to cover
        std::vector<std::pair<float, float>> spans;
        for (engine::Transform* tile : field->children()) {
            if (tile->gameObject().IsPendingDestroy()) continue;
            // Half the drawn height: the sprite's height times the tile's scale, divided by two.
            // The local scale serves as the world scale as long as the field itself is unscaled.
            const float half = tile->gameObject().GetComponent<engine::SpriteRenderer>()->sprite()->size().y *
                               tile->localScale().y / 2;
            spans.push_back({tile->position().y - half, tile->position().y + half});
        }
        // Sorting by lower edge lets a single upward pass find any gap.
        std::sort(spans.begin(), spans.end());
        // A span that starts at or below the covered line raises it to its top; one that starts
        // higher leaves it alone. With spans from -7.2 to -2.4, -2.4 to 2.4 and 2.4 to 7.2, the
        // line climbs from -2.7 to -2.4, 2.4 and 7.2. If the last began at 2.5, it would stop at
        // 2.4 and fail.
        for (auto [lo, hi] : spans)
            if (lo <= covered) covered = std::max(covered, hi);
        ASSERT_GE(covered, 2.7f) << "frame " << frame;
    }
}

}  // namespace
}  // namespace floemark
