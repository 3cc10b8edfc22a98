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
class BareLoop {
public:
    BareLoop() : items_(kObjects) {
        for (auto& it : items_) {
            updates_.emplace_back([&it, this] { it.x += dt_; });
            resumes_.emplace_back([&it] { ++it.ticks; });
        }
    }
    BareLoop(const BareLoop&) = delete;
    BareLoop& operator=(const BareLoop&) = delete;

    void Frame() {
        for (auto& f : updates_) f();
        for (auto& f : resumes_) f();
        benchmark::ClobberMemory();
    }

private:
    struct Item {
        float x = 0;
        int ticks = 0;
    };
    std::vector<Item> items_;
    std::vector<std::function<void()>> updates_, resumes_;
    float dt_ = 1.0f / 60.0f;
};

void BM_BareLoop(benchmark::State& state) {
    BareLoop bare;
    for (auto _ : state) bare.Frame();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareLoop);

// The two in turns: 100 frames of each side a pair.
void BM_FramePairs(benchmark::State& state) {
    Scene scene;
    Engine engine(scene);
    for (int i = 0; i < kObjects; ++i) scene.CreateObject("drifter").AddComponent<Drifter>();
    engine.RunFrame(Engine::kHeadlessFrame);
    BareLoop bare;
    bench::Interleaved(
        state, 100, [&] { engine.RunFrame(Engine::kHeadlessFrame); }, [&] { bare.Frame(); });
}
BENCHMARK(BM_FramePairs)->UseManualTime()->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
