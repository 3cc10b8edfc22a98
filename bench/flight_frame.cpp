// The cost of a heavy flight frame: the game's own scene, headless with drawing off, a
// returning player's flight at level 400 after a minute (asteroids every 0.1 to 1.1 s, waves, chips, pickups,
// planets and stars), against a bare Box2D world holding the same bodies and shapes as
// the game's physics world at that moment, stepped as many times as the game steps in
// those frames. Both are measured in the same run, one after the other, from the same
// moment of the same flight.
//
// BM_HeavyFlightFrame reports the game's time per frame; its counters give the pairs'
// ratios (ratio_min / _med / _max, see Ratios.h: each round of 60 frames is a pair), the
// median times per frame of each side (game_us, bare_us), and the time the game's own
// Box2D world spent stepping (game_box2d_us, as Box2D times itself).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "HeavyFlight.h"
#include "Ratios.h"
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
    bench::Pairs pairs;
    double game = 0;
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
        pairs.Add(g / kFramesPerRound * 1e6, b / kFramesPerRound * 1e6);
        game += g;
        state.SetIterationTime(g / kFramesPerRound);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerRound;
    pairs.Report(state, "", "us");
    // The share of the game's frame its Box2D world takes, for telling the layers apart.
    state.counters["game_box2d_us"] = (flight.box2dSeconds - box2dBefore) / frames * 1e6;
    state.counters["bodies"] = bodies;
    state.counters["objects"] = static_cast<double>(flight.objects());
}
BENCHMARK(BM_HeavyFlightFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100)->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
