// The game manager's spawners: asteroids by level and environment, the level's own
// waves, the fuel latches, the mission's gems, the hot environment's ice refills, the
// planets, and clearing the world after a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flight/BackgroundMovement.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/FlightWorld.h"

namespace floemark {
namespace {

using engine::GameObject;
using testing_support::FlightWorld;
using testing_support::GameTestWorld;

// What the spawners created, when and from which template.
struct Spawned {
    // Game time when the template's builder ran, so the difference between two entries is the
    // interval between two spawns.
    double time;
    char list;  // 'N'ormal, 'M'agma, 'I'ce, or the pickup's letter
    // Position of the template in its own list. The wave test checks it against the range that
    // belongs to the wave's type.
    int index;
};
using Log = std::shared_ptr<std::vector<Spawned>>;

// Builds templates that report their own use: instantiating one tags the object, gives it a
// renderer and appends an entry to the log. The lambda copies its captures, so the shared log
// lives as long as any template does, but `tag` is copied as a bare pointer and must outlive the
// templates, as a string literal does.
std::vector<engine::Template> Counting(Log log, char list, int count, const char* tag = "Asteroid") {
    std::vector<engine::Template> out;
    for (int i = 0; i < count; ++i) {
        // The one-character placeholder is overwritten with the list letter before the index is
        // added: list 'M' with i = 3 gives "M3".
        std::string name = "T";
        name.back() = list;
        name += std::to_string(i);
        out.push_back({name,
                       [=](GameObject& o) {
                           o.SetTag(tag);
                           o.AddComponent<engine::SpriteRenderer>();
                           log->push_back({engine::Time::timeAsDouble(), list, i});
                       },
                       {}});
    }
    return out;
}

struct SpawnFixture : ::testing::Test {
    GameTestWorld w;
    Manager* m = nullptr;
    Log log = std::make_shared<std::vector<Spawned>>();
    void SetUp() override {
        engine::Random::InitState(1234);  // the draws of a run, the same every time
        m = w.manager;
        // Each list has its own letter, so the log alone shows which list a spawner drew from.
        m->asteroids = Counting(log, 'N', 15);
        m->asteroidsMagma = Counting(log, 'M', 15);
        m->asteroidsIce = Counting(log, 'I', 15);
        m->asteroidParent = &w.world.scene.CreateObject("Asteroids").transform();
        m->collectiblesParent = &w.world.scene.CreateObject("Collectibles").transform();
        m->fuelPrefab = Counting(log, 'F', 1, "Fuel")[0];
        w.Step();
        // Steering has to be on here: the fuel test below shows that its spawner stays quiet while
        // this flag is false.
        m->canControlUpDownMovement = true;
    }
    // Removes what was spawned so far, as the field would.
    void Clear() {
        for (GameObject* o : w.world.scene.FindGameObjectsWithTag("Asteroid")) w.world.scene.Destroy(o);
    }
    // Intervals between consecutive entries of one list, so n entries give n - 1 gaps: spawns at
    // 2.0, 2.5 and 3.7 s return 0.5 and 1.2. The -1 stands for "no entry yet", which works because
    // logged times are not negative.
    std::vector<double> Gaps(char list) const {
        std::vector<double> out;
        double last = -1;
        for (const Spawned& s : *log)
            if (s.list == list) {
                if (last >= 0) out.push_back(s.time - last);
                last = s.time;
            }
        return out;
    }
};

TEST_F(SpawnFixture, AsteroidsComeFasterWithTheLevel) {
    struct Case {
        int level;
        double shortest, longest;
    };
    // The limits fit 0.5 - level/1000 and 1.5 - level/1000 seconds, with the lower one held at
    // 0.1. Level 400 gives 0.1 to 1.1; at level 1000 the upper limit has fallen to 0.5 while the
    // lower stays at 0.1.
    for (Case c : {Case{1, 0.499, 1.499}, Case{400, 0.1, 1.1}, Case{1000, 0.1, 0.5}}) {
        // Without this, the pause between two cases would count as a gap of the next level.
        log->clear();
        w.player().level = c.level;
        m->instantiateAsteroidsHandle = m->StartRoutine(m->InstantiateAsteroidsRoutine());
        // Forty seconds at 60 frames each. Even if every wait at level 1 took the full 1.5 s there
        // would be about 26 spawns, enough for the more than 20 gaps demanded below.
        for (int i = 0; i < 60 * 40; ++i) {
            w.Step();
            if (i % 60 == 0) Clear();
        }
        m->StopRoutine(m->instantiateAsteroidsHandle);
        std::vector<double> gaps = Gaps('N');
        ASSERT_GT(gaps.size(), 20u) << c.level;
        // A wait ends on a frame, so a gap may overrun the longest limit by up to one frame but
        // may not undercut the shortest; 1e-6 absorbs rounding. The third check wants a gap within
        // 0.25 s of the lower limit, otherwise a spawner that kept to the slow end of the range
        // would pass.
        EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), c.shortest - 1e-6) << c.level;
        EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), c.longest + 1.0 / 60 + 1e-6) << c.level;
        EXPECT_LT(*std::min_element(gaps.begin(), gaps.end()), c.shortest + 0.25) << c.level;
    }
}

TEST_F(SpawnFixture, EachEnvironmentTakesItsOwnListAndTint) {
    struct Case {
        int environment;
        char list;
    };
    for (Case c : {Case{0, 'N'}, Case{1, 'M'}, Case{2, 'I'}}) {
        log->clear();
        // Rocks of the previous environment carry another tint and would fail the colour check
        // below. The frame that follows lets their removal take effect before the new spawner
        // starts.
        Clear();
        w.Step();
        m->environmentType = EnvironmentFrom(c.environment);
        m->instantiateAsteroidsHandle = m->StartRoutine(m->InstantiateAsteroidsRoutine());
        w.Step(120);
        m->StopRoutine(m->instantiateAsteroidsHandle);
        ASSERT_FALSE(log->empty());
        for (const Spawned& s : *log) EXPECT_EQ(s.list, c.list);
        for (engine::Transform* t : m->asteroidParent->children()) {
            // A destroyed rock can still hang under the parent until it is really removed, so it
            // is passed over.
            if (t->gameObject().IsPendingDestroy()) continue;
            EXPECT_GE(t->localPosition().x, -1.3f);
            EXPECT_LE(t->localPosition().x, 1.3f);
            EXPECT_EQ(t->localPosition().y, -2.7f);
            // The strength of the tint is random, so the expected colour borrows the free channel
            // from the actual one and the check covers the pattern: (1, 0.7, 0.7) passes as hot,
            // (1, 0.7, 0.6) does not.
            engine::Color k = t->gameObject().GetComponent<engine::SpriteRenderer>()->color();
            // Hot rocks (1, t, t), cold ones (t, 1, 1), plain ones untinted.
            const engine::Color expected = c.environment == 1   ? engine::Color(1, k.g, k.g, 1)
                                           : c.environment == 2 ? engine::Color(k.r, 1, 1, 1)
                                                                : engine::Color::White();
            EXPECT_EQ(k, expected) << c.environment;
        }
    }
}

// The warnings a wave spawner shows over `seconds` at `level`: the start time and type.
std::vector<std::pair<double, int>> Waves(int level, uint64_t sharedSeed, double seconds, Log* spawns = nullptr) {
    // Seeded before the world is built, so two calls with different seeds differ in everything
    // drawn from the shared generator. Whatever still agrees between them cannot depend on it.
    engine::Random::InitState(sharedSeed);
    GameTestWorld w;
    Manager& m = *w.manager;
    Log log = std::make_shared<std::vector<Spawned>>();
    m.asteroids = Counting(log, 'N', 15);
    m.asteroidParent = &w.world.scene.CreateObject("Asteroids").transform();
    GameObject& warning = w.world.scene.CreateObject("Warning");
    warning.AddComponent<engine::SpriteRenderer>();
    // Hidden at first, so that the first activation the loop sees is the spawner's doing.
    warning.SetActive(false);
    m.obj_warningAsteroidWave = &warning;
    // Three separate sprites, one for each wave type, let the loop below read the type from the
    // sprite being shown.
    for (int i = 0; i < 3; ++i)
        m.sprite_warningAsteroidWave.push_back(engine::Sprite::FromPicture(engine::Picture(2, 2)));
    w.Step();
    w.player().level = level;
    m.canControlUpDownMovement = true;
    m.instantiateAsteroidsWaveHandle = m.StartRoutine(m.InstantiateAsteroidsWaveRoutine());
    std::vector<std::pair<double, int>> out;
    bool shown = false;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        w.Step();
        // Only the change from hidden to shown is recorded, so a warning that stays up for many
        // frames counts as one wave.
        if (warning.activeSelf() && !shown) {
            auto sprite = warning.GetComponent<engine::SpriteRenderer>()->sprite();
            // The type is the sprite's position in the warning list. A sprite that is not in the
            // list would give 3, one past the last type.
            int type = static_cast<int>(
                std::find(m.sprite_warningAsteroidWave.begin(), m.sprite_warningAsteroidWave.end(), sprite) -
                m.sprite_warningAsteroidWave.begin());
            out.push_back({engine::Time::timeAsDouble(), type});
        }
        shown = warning.activeSelf();
        if (i % 60 == 0)
            for (GameObject* o : w.world.scene.FindGameObjectsWithTag("Asteroid")) w.world.scene.Destroy(o);
    }
    // The log is shared, so it remains readable after this function's world is gone.
    if (spawns) *spawns = log;
    return out;
}

TEST(AsteroidWaves, NoWavesBelowLevelFiftyFive) {
    GameTestWorld w;
    w.Step();
    w.player().level = 54;
    // A routine runs up to its first wait as soon as it is started, so a handle that is already
    // stopped means the spawner gave up at once. Levels 54 and 55 sit on either side of the limit.
    EXPECT_FALSE(w.manager->StartRoutine(w.manager->InstantiateAsteroidsWaveRoutine()).IsRunning());
    w.player().level = 55;
    EXPECT_TRUE(w.manager->StartRoutine(w.manager->InstantiateAsteroidsWaveRoutine()).IsRunning());
}

TEST(AsteroidWaves, ALevelsWavesComeInTheSameTypesAndTheFirstAtTheSameMomentEveryTime) {
    for (int level : {55, 300}) {
        Log spawns;
        // The shared seeds 1 and 98765 differ on purpose: what matches between the two runs must
        // come from the level.
        auto first = Waves(level, 1, 400, &spawns);
        auto second = Waves(level, 98765, 400);
        ASSERT_GE(first.size(), 2u) << level;
        ASSERT_GE(second.size(), 2u) << level;
        EXPECT_EQ(first[0], second[0]) << level;
        // Later waves are compared by type alone, since their start times may differ. The runs may
        // also hold different numbers of waves, so the comparison stops at the shorter one.
        for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) EXPECT_EQ(first[i].second, second[i].second);
        // Each wave draws only from its type's templates.
        for (const auto& [start, type] : first) {
            // Type 0 owns templates 0 to 4, type 1 owns 6 to 9 and type 2 owns 11 to 14. Indices 5
            // and 10 belong to no type and would fail for any wave.
            const int lo = type == 0 ? 0 : type == 1 ? 6 : 11, hi = type == 0 ? 4 : type == 1 ? 9 : 14;
            // The window is three frames long and starts in the frame where the warning was
            // noticed.
            for (const Spawned& s : *spawns)
                if (s.time >= start && s.time < start + 0.05) {
                    EXPECT_GE(s.index, lo);
                    EXPECT_LE(s.index, hi);
                }
        }
    }
}

TEST_F(SpawnFixture, FuelPickupsComeBelowFuelPlusSixtyAndPlusTwentyOnceEachUntilRefilled) {
    // With 10 here the two thresholds lie at 10 + 60 = 70 and 10 + 20 = 30.
    w.spaceship->spaceshipStats[0].Fuel = 10;
    m->takeFuel = false;
    m->StartRoutine(m->InstantiateFuelRoutine());
    auto pickups = [&] {
        return std::count_if(log->begin(), log->end(), [](const Spawned& s) { return s.list == 'F'; });
    };
    struct Step {
        float fuel;
        long total;
    };
    // Both limits are strict: 70 brings nothing and 69.9 the first pickup, 30 nothing and 29.9 the
    // second. Falling on to 5 adds none because both latches are spent. Going back to 100 rearms
    // them, so 69 brings the third and 20 the fourth.
    for (Step s : {Step{100, 0}, Step{70, 0}, Step{69.9f, 1}, Step{50, 1}, Step{30, 1}, Step{29.9f, 2}, Step{5, 2},
                   Step{100, 2}, Step{69, 3}, Step{20, 4}}) {
        m->fuelCurrent = s.fuel;
        m->takeFuel = false;  // the tank holds still between the test's marks
        w.Step(3);
        EXPECT_EQ(pickups(), s.total) << s.fuel;
    }
    for (engine::Transform* t : m->collectiblesParent->children()) {
        EXPECT_EQ(t->localPosition().y, -4);
        EXPECT_LE(std::fabs(t->localPosition().x), 0.9f);
    }
    // The same refill and drop would bring two more pickups if the player were steering.
    m->canControlUpDownMovement = false;
    m->fuelCurrent = 100;
    w.Step(3);
    m->fuelCurrent = 1;
    w.Step(3);
    EXPECT_EQ(pickups(), 4) << "not while the player does not steer";
}

TEST(GemSpawner, FiveRedGemsOnASpeedOneAndAHalfShipMakeEightAndTheSurplusVanishes) {
    FlightWorld w;
    Manager& m = *w.manager;
    w.Step();
    w.spaceship->spaceshipStats[0].Speed = 1.5f;
    w.Fly(0);
    // Slot 1 is red. Five wanted at speed 1.5 make 7.5, and eight gems appear.
    m.reqValues = {0, 5, 0, 0};
    // A second count of the same needs: `reqValues` falls as soon as a gem is taken, this one when
    // the gem has landed.
    m.reqValuesFake = m.reqValues;
    m.targetKilometers = 100000;
    m.instantiateCollectibleHandle = m.StartRoutine(m.InstantiateCollectibleRoutine());
    // No frame has passed since the start, so the spawner places all its gems before its first
    // wait.
    auto gems = w.world.scene.FindGameObjectsWithTag("GemRed");
    ASSERT_EQ(gems.size(), 8u);
    EXPECT_EQ(w.CountTagged("GemBlue") + w.CountTagged("GemGreen"), 0);
    // Lower end of the range in which gems may be placed: (100000 - 4500) / -1000 / 1.5 is about
    // -63.7, so each y lies between that and -3.
    const float deepest = (100000 - 3000 * 1.5f) / -1000 / 1.5f;
    for (GameObject* g : gems) {
        engine::Vector3 p = g->transform().localPosition();
        EXPECT_LE(std::fabs(p.x), 0.9f);
        EXPECT_LE(p.y, -3);
        EXPECT_GE(p.y, deepest);
    }
    w.Step();
    for (int i = 0; i < 5; ++i) {
        auto* gem = gems[static_cast<size_t>(i)]->GetComponent<CollectiblesMovement>();
        gem->id = 1;  // as the ice sets it
        // The component's own method, not the scene's: it counts the gem as taken for slot `id`,
        // which is why `id` must be set first.
        gem->Destroy();
    }
    EXPECT_EQ(m.reqValues[1], 0);
    // Time for the five taken gems to land and for the three surplus ones to disappear.
    w.Step(90);
    EXPECT_EQ(w.CountTagged("GemRed"), 0);
    EXPECT_FALSE(m.instantiateCollectibleHandle.IsRunning()) << "every colour met: the spawner is done";
    EXPECT_EQ(m.reqValuesFake[1], 0) << "the five taken ones still landed";
}

TEST_F(SpawnFixture, InTheHeatARefillComesAtOnceAndTheNextAfterTheIceFallsBelowEighty) {
    IceBehaviour* ice = &w.world.scene.CreateObject("Ice").AddComponent<IceBehaviour>();
    // The refill's template sits in slot 3, behind the three gem slots, which stay empty here.
    m->reqCollectible = {{}, {}, {}, Counting(log, 'R', 1, "AddIce")[0]};
    m->instantiateCollectibleIceHandle = m->StartRoutine(m->InstantiateCollectibleIceRoutine());
    ASSERT_EQ(log->size(), 1u);
    EXPECT_EQ(m->collectiblesParent->GetChild(0)->localPosition().y, -2.7f);
    // Twenty seconds without a second refill show that time alone does not bring one.
    w.Step(60 * 20);
    EXPECT_EQ(log->size(), 1u);
    ice->durability = 79;
    const double dropped = engine::Time::timeAsDouble();
    // Fourteen seconds cover the longest permitted wait of 12 s. The upper limit below allows
    // three frames more, because the drop is noticed and the wait ends on frame boundaries.
    w.Step(60 * 14);
    ASSERT_GE(log->size(), 2u);
    const double wait = (*log)[1].time - dropped;
    EXPECT_GE(wait, 3 - 1e-6);
    EXPECT_LE(wait, 12 + 3.0 / 60);
}

TEST(PlanetSpawner, PlanetsStartBelowTheFieldByTheirSizeAndEachIsDrawnInFrontOfTheLast) {
    FlightWorld w;
    Manager& m = *w.manager;
    w.Step();
    m.instantiatePlanetsHandle = m.StartRoutine(m.InstantiatePlanetsRoutine());
    std::vector<GameObject*> planets = w.world.scene.FindGameObjectsWithTag("Planet");
    ASSERT_EQ(planets.size(), 1u);
    GameObject& first = *planets[0];
    EXPECT_EQ(first.transform().parent(), m.planetParent.Get());
    const float speed = first.GetComponent<BackgroundMovement>()->speed;
    EXPECT_GE(speed, 0.0001f);
    EXPECT_LE(speed, 0.001f);
    // A larger map starts lower, so that the planet begins out of view: a size of 200 would give
    // -2 - 2.4 = -4.4.
    EXPECT_FLOAT_EQ(first.transform().localPosition().y, static_cast<float>(w.mapGenerator->mapSize) / -100 - 2.4f);
    EXPECT_LE(std::fabs(first.transform().localPosition().x), 1.35f);
    EXPECT_EQ(first.GetComponent<engine::SortingGroup>()->sortingOrder(), 5);
    auto* render = first.GetComponent<PlanetCollectChilds>()->textureRender->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(render->sprite(), nullptr);
    EXPECT_EQ(render->sprite()->rect().width, static_cast<float>(w.mapGenerator->mapSize));
    // By 61 seconds a second planet must have come. Its sorting order is one above the first's 5.
    w.Step(60 * 61);
    planets = w.world.scene.FindGameObjectsWithTag("Planet");
    ASSERT_GE(planets.size(), 2u);
    EXPECT_EQ(planets[1]->GetComponent<engine::SortingGroup>()->sortingOrder(), 6);
}

TEST(ClearingTheWorld, DeleteAllObjectsTakesTheWorldsObjectsAndLeavesTheRest) {
    GameTestWorld w;
    w.Step();
    const std::vector<const char*> world{"Planet",  "Asteroid", "IceFragment", "Collectible",
                                         "GemBlue", "GemRed",   "GemGreen"};
    for (const char* tag : world) w.world.scene.CreateObject(tag).SetTag(tag);
    for (const char* tag : {"Fuel", "AddIce", "Ice"}) w.world.scene.CreateObject(tag).SetTag(tag);
    // Destruction takes effect with the next frame, so the tags are searched after a step.
    w.manager->DeleteAllObjects();
    w.Step();
    for (const char* tag : world) EXPECT_EQ(w.world.scene.FindWithTag(tag), nullptr) << tag;
    // A docking or the tutorial removes fuel pickups itself.
    for (const char* tag : {"Fuel", "AddIce", "Ice"}) EXPECT_NE(w.world.scene.FindWithTag(tag), nullptr) << tag;
}

}  // namespace
}  // namespace floemark
