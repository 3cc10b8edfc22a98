// The cost of a heavy flight frame: the game's own scene, headless with drawing off, a
// returning player's flight at level 400 after a minute (asteroids every 0.1 to 1.1 s, waves, chips, pickups,
// planets and stars), against a bare Box2D world holding the same bodies and shapes as
// the game's physics world at that moment, stepped as many times as the game steps in
// those frames. Both are measured in the same run, one after the other, from the same
// moment of the same flight.
//
// BM_HeavyFlightFrame reports the game's time per frame; its counters give the bare
// world's time for the same frames (bare_us), the ratio of the two, and the time the
// game's own Box2D world spent stepping (game_box2d_us, as Box2D times itself).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/host/GameHost.h"
#include "app/sim/ScreenCommands.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"

namespace {

using Clock = std::chrono::steady_clock;
using floemark::Manager;

constexpr int kFramesPerRound = 60;  // one second of game time: 50 physics steps
constexpr int kStepsPerRound = 50;

// Counts the physics steps, so that the Box2D world's own timing of its last step is read
// once per step.
struct StepProbe : engine::Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// A flight kept going: the tank and the ice are topped up so the run never ends, and
// the fingers sway the rig from side to side.
class HeavyFlight {
public:
    HeavyFlight() : dir_(Fresh(std::filesystem::temp_directory_path() / "floemark-bench-flight")), host_(Options(dir_)) {
        // A returning player at level 400 who has seen every hint, in the menu.
        const std::string profile = (dir_ / "profile.json").string();
        std::ofstream(profile) << R"({"objectId":"LOCAL","nickname":"Bench","level":400,"lang":"en"})";
        if (auto problem = floemark::RestoreProfile(profile)) std::fprintf(stderr, "%s\n", problem->c_str());
        for (int n = 1; n <= 11; ++n) floemark::Tutorial::SetDone(n);
        for (int i = 0; i < 600 && !Manager::Instance->startFinished; ++i) host_.Frame(engine::Engine::kHeadlessFrame);
        if (!Manager::Instance->startFinished) std::fprintf(stderr, "the game did not reach its menu\n");
        floemark::Spaceship::selected = 0;
        floemark::Global::Instance->player->level = 400;
        Manager& m = *Manager::Instance;
        m.shipMaximumSpeed = floemark::Spaceship::Selected().Speed + 3;
        m.shipCurrentSpeed = m.shipMaximumSpeed;
        m.targetKilometers = Manager::MissionLength(400);
        m.currentKilometers = static_cast<float>(m.targetKilometers);
        m.fuelCurrent = m.fuelMax;
        m.takeFuel = true;
        m.canControlUpDownMovement = true;
        m.spacestation->transform().SetPosition({0, 20, 0});
        m.c_InstantiatePlanets = m.StartRoutine(m.IE_InstantiatePlanets());
        m.c_InstantiateAsteroids = m.StartRoutine(m.IE_InstantiateAsteroids());
        m.c_InstantiateAsteroidsWave = m.StartRoutine(m.IE_InstantiateAsteroidsWave());
        m.c_InstantiateFuel = m.StartRoutine(m.IE_InstantiateFuel());
        probe_ = &host_.scene().CreateObject("StepProbe").AddComponent<StepProbe>();
        Frames(60 * 60);
    }
    ~HeavyFlight() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static std::filesystem::path Fresh(std::filesystem::path dir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir, ec);
        return dir;
    }
    static floemark::HostOptions Options(const std::filesystem::path& dir) {
        floemark::HostOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        o.hasSeed = true;
        o.seed = 400;
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            const int steps = probe_->steps;
            const float sway = std::sin(static_cast<float>(frame_++) / 50.0f);
            host_.scriptedInput()->Steer(engine::ScriptedInput::Zone::Left, sway);
            host_.scriptedInput()->Steer(engine::ScriptedInput::Zone::Right, -sway);
            host_.Frame(engine::Engine::kHeadlessFrame);
            if (probe_->steps != steps) box2dSeconds += physics().GetProfile().step / 1000.0;
            Manager& m = *Manager::Instance;
            if (m.fuelCurrent < 30) m.fuelCurrent = m.fuelMax;
            if (floemark::IceBehaviour::Instance->durability < 50) floemark::IceBehaviour::Instance->AddDurability(50);
        }
    }
    b2World& physics() { return host_.scene().Extension<engine::PhysicsWorld>().native(); }
    size_t objects() { return host_.scene().ObjectCount(); }
    // Time the game's own Box2D world spent in its steps, as it measures itself.
    double box2dSeconds = 0;

private:
    std::filesystem::path dir_;
    floemark::GameHost host_;
    StepProbe* probe_ = nullptr;  // lives as long as the scene, which is never reloaded here
    long frame_ = 0;
};

// The same bodies, in the same places and motions, with the same shapes and materials.
std::unique_ptr<b2World> CopyOf(b2World& from) {
    auto world = std::make_unique<b2World>(b2Vec2(0, 0));
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.fixedRotation = b->IsFixedRotation();
        def.awake = b->IsAwake();
        def.enabled = b->IsEnabled();
        b2Body* copy = world->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        b2MassData md;
        b->GetMassData(&md);
        if (def.type == b2_dynamicBody) copy->SetMassData(&md);
    }
    return world;
}

HeavyFlight& Flight() {
    static HeavyFlight flight;
    return flight;
}

void BM_HeavyFlightFrame(benchmark::State& state) {
    HeavyFlight& flight = Flight();
    double game = 0, bare = 0;
    int bodies = 0;
    const double box2dBefore = flight.box2dSeconds;
    for (auto _ : state) {
        // The bare world first, from this moment of the flight.
        std::unique_ptr<b2World> copy = CopyOf(flight.physics());
        bodies = copy->GetBodyCount();
        auto t0 = Clock::now();
        for (int i = 0; i < kStepsPerRound; ++i) copy->Step(engine::Time::fixedDeltaTime(), 8, 3);
        auto t1 = Clock::now();
        flight.Frames(kFramesPerRound);
        auto t2 = Clock::now();
        const double b = std::chrono::duration<double>(t1 - t0).count();
        const double g = std::chrono::duration<double>(t2 - t1).count();
        bare += b;
        game += g;
        state.SetIterationTime(g / kFramesPerRound);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    state.counters["game_us"] = game / frames * 1e6;
    state.counters["bare_us"] = bare / frames * 1e6;
    state.counters["ratio"] = game / bare;
    // The share of the game's frame its Box2D world takes, for telling the layers apart.
    state.counters["game_box2d_us"] = (flight.box2dSeconds - box2dBefore) / frames * 1e6;
    state.counters["bodies"] = bodies;
    state.counters["objects"] = static_cast<double>(flight.objects());
}
BENCHMARK(BM_HeavyFlightFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
