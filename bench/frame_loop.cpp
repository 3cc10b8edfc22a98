// The frame cost of the scene: 1000 objects, each with an Update and one routine that
// waits a frame, against a bare loop that does the same work through std::function.
// BM_FramePairs takes them in turns (Ratios.h); the other two time each alone.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "Ratios.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

constexpr int kObjects = 1000;

struct Drifter : Component {
    float x = 0;
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    void Update() override { x += Time::deltaTime(); }
    Routine Tick() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
};

void BM_SceneFrame(benchmark::State& state) {
    Scene scene;
    Engine engine(scene);
    for (int i = 0; i < kObjects; ++i) scene.CreateObject("drifter").AddComponent<Drifter>();
    engine.RunFrame(Engine::kHeadlessFrame);  // everything starts
    for (auto _ : state) engine.RunFrame(Engine::kHeadlessFrame);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SceneFrame);

// The same work with no scene: per object one update call and one resumption call.
void BM_BareLoop(benchmark::State& state) {
    struct Item {
        float x = 0;
        int ticks = 0;
    };
    std::vector<Item> items(kObjects);
    std::vector<std::function<void()>> updates, resumes;
    float dt = 1.0f / 60.0f;
    for (auto& it : items) {
        updates.emplace_back([&it, &dt] { it.x += dt; });
        resumes.emplace_back([&it] { ++it.ticks; });
    }
    for (auto _ : state) {
        for (auto& f : updates) f();
        for (auto& f : resumes) f();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareLoop);

// The two in turns: 100 frames of each side a pair.
void BM_FramePairs(benchmark::State& state) {
    Scene scene;
    Engine engine(scene);
    for (int i = 0; i < kObjects; ++i) scene.CreateObject("drifter").AddComponent<Drifter>();
    engine.RunFrame(Engine::kHeadlessFrame);
    struct Item {
        float x = 0;
        int ticks = 0;
    };
    std::vector<Item> items(kObjects);
    std::vector<std::function<void()>> updates, resumes;
    float dt = 1.0f / 60.0f;
    for (auto& it : items) {
        updates.emplace_back([&it, &dt] { it.x += dt; });
        resumes.emplace_back([&it] { ++it.ticks; });
    }
    bench::Interleaved(
        state, 100, [&] { engine.RunFrame(Engine::kHeadlessFrame); },
        [&] {
            for (auto& f : updates) f();
            for (auto& f : resumes) f();
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_FramePairs)->UseManualTime()->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
