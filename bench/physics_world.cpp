// The physics layer's cost: 300 dynamic bodies (asteroid-like polygons of 6 to 8 points
// and small circles) bouncing in a walled square, 300 steps of 0.02 s from the same
// start, built as scene objects with Rigidbody2D and colliders and stepped through
// PhysicsModule, against the same world built and stepped with bare Box2D.
// BM_PhysicsLayerWithListeners adds, on every body, a component that hears each
// collision enter and stay, as the game's asteroids and fragments do.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Ratios.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Lays out one fixed set of bodies, builds it once straight into a b2World and once as scene
// objects, and times the same steps on both. Plans() is the shared input: BuildBare and BuildLayer
// must give it the same walls, masses, friction and bounce, or the times stop measuring the layer
// alone. The plain benchmarks rebuild their world in each iteration with the timer paused.
// RunPairs builds both worlds in one iteration, times the two sides with its own clock and hands
// the results to bench::Pairs.
constexpr int kBodies = 300;
constexpr int kSteps = 300;
constexpr float kHalf = 4;      // the walled square spans -4..4
constexpr float kWall = 0.25f;  // half thickness
constexpr float kFriction = 0.4f;
constexpr float kBodyBounce = 0.5f;
constexpr float kWallBounce = 1.0f;

// A circle uses radius and leaves points empty; a polygon uses points, given relative to position,
// and leaves radius at 0.
struct BodyPlan {
    bool circle = false;
    float radius = 0;
    std::vector<Vector2> points;
    Vector2 position, velocity;
    float spin = 0;  // degrees per second
    float mass = 1;
};

// The same bodies for every run: a grid of spots, so that nothing starts overlapping.
const std::vector<BodyPlan>& Plans() {
    // Built on the first call and kept, so both builders read the same numbers however often the
    // worlds are rebuilt.
    static const std::vector<BodyPlan> plans = [] {
        // The draws come from one sequence with a fixed seed: adding or moving a draw changes the
        // bodies that follow.
        std::mt19937 rng(20240611);
        auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        std::vector<BodyPlan> out;
        constexpr int kColumns = 20, kRows = 15;
        // A margin of 0.2 on each side leaves 7.6 units, so dx is 0.38 and dy about 0.507. The
        // widest polygon has radius 0.18, and two of them side by side need 0.36, less than dx.
        const float dx = (2 * kHalf - 0.4f) / kColumns, dy = (2 * kHalf - 0.4f) / kRows;
        // The 20 x 15 grid has exactly kBodies spots. With more bodies the rows would run on into
        // the wall: body 300 would be in row 15, at y of about 4.05.
        for (int i = 0; i < kBodies; ++i) {
            BodyPlan s;
            s.position = {-kHalf + 0.2f + dx * (static_cast<float>(i % kColumns) + 0.5f),
                          -kHalf + 0.2f + dy * (static_cast<float>(i / kColumns) + 0.5f)};
            s.velocity = {u(-3, 3), u(-3, 3)};
            s.spin = u(-180, 180);
            // Two polygons, then a circle: remainder 0 gives 6 corners, 1 gives 7, and 2 a circle.
            if (i % 3 == 2) {
                s.circle = true;
                s.radius = u(0.05f, 0.1f);
                s.mass = u(0.5f, 2);
            } else {
                int n = 6 + i % 3;
                float r = u(0.12f, 0.18f);
                for (int k = 0; k < n; ++k) {
                    // The corners keep their counterclockwise order, since a shift of at most 0.2
                    // of a slot cannot carry one past the next: with n = 6 the slots are 60
                    // degrees and neighbours stay at least 36 apart.
                    float a = 2 * kPi * (static_cast<float>(k) + u(-0.2f, 0.2f)) / static_cast<float>(n);
                    float rr = r * u(0.85f, 1.0f);
                    s.points.push_back({rr * std::cos(a), rr * std::sin(a)});
                }
                s.mass = u(3, 12);
            }
            out.push_back(std::move(s));
        }
        return out;
    }();
    return plans;
}

b2Vec2 B2(Vector2 v) { return {v.x, v.y}; }

// ---- bare Box2D --------------------------------------------------------------------------

std::unique_ptr<b2World> BuildBare() {
    // No gravity: the bodies keep moving on their starting velocities and what the collisions
    // leave of them.
    auto world = std::make_unique<b2World>(b2Vec2(0, 0));
    // Each row is a centre and half extents. A centre 4.25 out with half thickness 0.25 puts the
    // inner face at 4, and the half length of 4.25 makes the walls overlap at the corners, leaving
    // no gap.
    const Vector2 walls[4][2] = {{{0, -kHalf - kWall}, {kHalf + kWall, kWall}},
                                 {{0, kHalf + kWall}, {kHalf + kWall, kWall}},
                                 {{-kHalf - kWall, 0}, {kWall, kHalf + kWall}},
                                 {{kHalf + kWall, 0}, {kWall, kHalf + kWall}}};
    for (auto& w : walls) {
        b2BodyDef def;
        def.position = B2(w[0]);
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(w[1].x, w[1].y);
        b2FixtureDef f;
        f.shape = &box;
        f.friction = kFriction;
        f.restitution = kWallBounce;
        body->CreateFixture(&f);
    }
    for (const BodyPlan& s : Plans()) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = B2(s.position);
        def.linearVelocity = B2(s.velocity);
        // Box2D takes radians per second, while the plan holds degrees.
        def.angularVelocity = s.spin * kDeg2Rad;
        def.angularDamping = 0.05f;
        b2Body* body = world->CreateBody(&def);
        // Both shapes are declared outside the branch because f.shape points at one of them until
        // CreateFixture copies it.
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2FixtureDef f;
        if (s.circle) {
            circle.m_radius = s.radius;
            f.shape = &circle;
        } else {
            // Eight is Box2D's usual limit for polygon corners; the plans have at most seven.
            b2Vec2 v[8];
            for (size_t k = 0; k < s.points.size(); ++k) v[k] = B2(s.points[k]);
            polygon.Set(v, static_cast<int32>(s.points.size()));
            f.shape = &polygon;
        }
        // Box2D derives mass from density, so the shape is first weighed at density 1, which gives
        // its area. A circle of radius 0.1 has area 0.0314, and a planned mass of 1 then needs a
        // density of about 31.8.
        b2MassData md;
        f.shape->ComputeMass(&md, 1);
        f.density = s.mass / md.mass;
        f.friction = kFriction;
        f.restitution = kBodyBounce;
        body->CreateFixture(&f);
    }
    return world;
}

// Box2D also lists contacts whose bounding boxes merely overlap, so the touching ones are picked
// out. Reported for both sides, the count lets their end states be compared.
int TouchingContacts(b2World& w) {
    int n = 0;
    for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) n += c->IsTouching() ? 1 : 0;
    return n;
}

void BM_BareBox2D(benchmark::State& state) {
    int touching = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = BuildBare();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) world->Step(Time::fixedDeltaTime(), 8, 3);
        state.PauseTiming();
        touching = TouchingContacts(*world);
        // Destroyed here, while the timer is paused; left to the end of the scope, the teardown
        // would be timed.
        world.reset();
        state.ResumeTiming();
    }
    // Rate and invert together give seconds per step: an iteration of 3 ms over 300 steps shows as
    // 10 microseconds.
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["touching_at_end"] = touching;
}
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMillisecond);

// ---- through the physics layer ----------------------------------------------------------

struct Listener : Component {
    int heard = 0;
    void OnCollisionEnter2D(const Collision2D& c) override { heard += c.contactCount; }
    void OnCollisionStay2D(const Collision2D& c) override { heard += c.contactCount; }
};

std::unique_ptr<Scene> BuildLayer(bool listeners) {
    auto scene = std::make_unique<Scene>();
    Scene::BuildScope build(*scene);
    const Vector2 walls[4][2] = {{{0, -kHalf - kWall}, {kHalf + kWall, kWall}},
                                 {{0, kHalf + kWall}, {kHalf + kWall, kWall}},
                                 {{-kHalf - kWall, 0}, {kWall, kHalf + kWall}},
                                 {{kHalf + kWall, 0}, {kWall, kHalf + kWall}}};
    // The walls get no Rigidbody2D, the counterpart of the static bodies BuildBare makes by
    // default.
    for (auto& w : walls) {
        GameObject& o = scene->CreateObject("wall");
        o.transform().SetPosition(w[0]);
        auto& c = o.AddComponent<PolygonCollider2D>();
        // The half extents become four corners, counterclockwise from the lower left.
        c.SetPoints({{-w[1].x, -w[1].y}, {w[1].x, -w[1].y}, {w[1].x, w[1].y}, {-w[1].x, w[1].y}});
        c.SetFriction(kFriction);
        c.SetBounciness(kWallBounce);
    }
    for (const BodyPlan& s : Plans()) {
        GameObject& o = scene->CreateObject(s.circle ? "debris" : "asteroid");
        o.transform().SetPosition(s.position);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetMass(s.mass);
        rb.SetVelocity(s.velocity);
        // Passed on in degrees, without the conversion the bare side needs.
        rb.SetAngularVelocity(s.spin);
        Collider2D* collider;
        if (s.circle) {
            auto& c = o.AddComponent<CircleCollider2D>();
            c.SetRadius(s.radius);
            collider = &c;
        } else {
            auto& c = o.AddComponent<PolygonCollider2D>();
            c.SetPoints(s.points);
            collider = &c;
        }
        collider->SetFriction(kFriction);
        collider->SetBounciness(kBodyBounce);
        // Added to the moving bodies and not to the walls, so a hit on a wall is heard by the body
        // alone.
        if (listeners) o.AddComponent<Listener>();
    }
    return scene;
}

void RunLayer(benchmark::State& state, bool listeners) {
    // One module serves all iterations, while the scene, and the physics world read from it below,
    // are new each time.
    PhysicsModule module;
    int touching = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = BuildLayer(listeners);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) module.PhysicsStep(*scene);
        state.PauseTiming();
        // The count has to be read before the scene is reset, as the native world is reached
        // through it.
        touching = TouchingContacts(scene->Extension<PhysicsWorld>().native());
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["touching_at_end"] = touching;
}

void BM_PhysicsLayer(benchmark::State& state) { RunLayer(state, false); }
BENCHMARK(BM_PhysicsLayer)->Unit(benchmark::kMillisecond);

void BM_PhysicsLayerWithListeners(benchmark::State& state) { RunLayer(state, true); }
BENCHMARK(BM_PhysicsLayerWithListeners)->Unit(benchmark::kMillisecond);

// The layer and bare Box2D in turns (Ratios.h): each pair runs both worlds from a fresh
// start, the side that goes first swapping from pair to pair.
void RunPairs(benchmark::State& state, bool listeners) {
    using Clock = std::chrono::steady_clock;
    PhysicsModule module;
    bench::Pairs pairs;
    bool bareFirst = true;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (auto _ : state) {
        // Building needs no pause here: under UseManualTime the time that counts is the one given
        // to SetIterationTime.
        auto world = BuildBare();
        auto scene = BuildLayer(listeners);
        auto bare = [&] {
            const auto t0 = Clock::now();
            for (int i = 0; i < kSteps; ++i) world->Step(Time::fixedDeltaTime(), 8, 3);
            return ms(Clock::now() - t0);
        };
        auto layer = [&] {
            const auto t0 = Clock::now();
            for (int i = 0; i < kSteps; ++i) module.PhysicsStep(*scene);
            return ms(Clock::now() - t0);
        };
        double b = 0, g = 0;
        if (bareFirst) {
            b = bare();
            g = layer();
        } else {
            g = layer();
            b = bare();
        }
        bareFirst = !bareFirst;
        // The layer goes first and the baseline second, whichever ran first.
        pairs.Add(g, b);
        // Milliseconds to the seconds the library expects; the time shown for the benchmark is
        // thus the layer's alone.
        state.SetIterationTime(g / 1000);
    }
    pairs.Report(state, "", "ms");
}

void BM_PhysicsPairs(benchmark::State& state) { RunPairs(state, false); }
// The fixed, even count gives each side the first turn in 20 of the 40 pairs.
BENCHMARK(BM_PhysicsPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_PhysicsPairsWithListeners(benchmark::State& state) { RunPairs(state, true); }
BENCHMARK(BM_PhysicsPairsWithListeners)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
