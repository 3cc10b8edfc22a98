// The planet painter at its largest: GenerateMap for a 127-pixel planet of nine noise
// layers, painted into a planet's four parts, against an empty frame of the engine in
// the same run. The goal is a tenth of a 60 Hz frame (1.67 ms) for the painting.
#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/graphics/MapGenerator.h"

namespace {

using engine::GameObject;

// A seed whose planet is 127 pixels across with nine layers: the most work one planet takes.
int LargestSeed() {
    for (int seed = 0; seed < 1000000; ++seed) {
        engine::SeededRandom r(seed);
        const int size = r.Next(32, 128);
        const int kind = r.Next(0, 21);
        r.Next(size / 10, size / 3);
        if (size == 127 && kind >= 7 && kind != 13 && r.Next(3, 10) == 9) return seed;
    }
    return 0;
}

engine::Picture Palette() {
    engine::Picture p(7, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 7; ++x)
            p.SetPixel(x, y, {static_cast<uint8_t>(x * 36), static_cast<uint8_t>(y * 12), 128, 255});
    return p;
}

// A generator and the largest planet's four parts, painted as the flight paints them.
struct LargestPlanet {
    explicit LargestPlanet(engine::Scene& scene)
        : gen(scene.CreateObject("Generator").AddComponent<floemark::MapGenerator>()),
          planet(scene.CreateObject("Planet")),
          render(Part(scene, "Render")),
          mask(Part(scene, "Mask")),
          shadow(Part(scene, "Shadow")),
          light(Part(scene, "Light")),
          seed(LargestSeed()) {
        gen.palette = Palette();
        render->AddComponent<engine::SpriteRenderer>();
        mask->AddComponent<engine::SpriteMask>();
        shadow->AddComponent<engine::SpriteRenderer>();
        light->AddComponent<engine::SpriteRenderer>();
    }
    void Paint() {
        gen.seed = seed;
        gen.GenerateMap(render, mask, shadow, light, false);
    }
    GameObject* Part(engine::Scene& scene, const char* name) { return &scene.CreateObject(name, &planet.transform()); }

    floemark::MapGenerator& gen;
    GameObject& planet;
    GameObject* render;
    GameObject* mask;
    GameObject* shadow;
    GameObject* light;
    int seed;
};

void BM_GenerateMapLargestPlanet(benchmark::State& state) {
    engine::Scene scene;
    engine::Engine loop(scene);
    scene.Load();
    LargestPlanet planet(scene);
    for (auto _ : state) {
        planet.Paint();
        benchmark::DoNotOptimize(planet.render->GetComponent<engine::SpriteRenderer>()->sprite());
    }
    state.counters["size"] = planet.gen.mapSize;
    state.counters["octaves"] = planet.gen.octaves;
    state.counters["share_of_60Hz_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) / 60, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GenerateMapLargestPlanet)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Scene scene;
    engine::Engine loop(scene);
    engine::PhysicsModule physics;
    loop.AddModule(physics);
    scene.Load();
    for (auto _ : state) loop.RunFrame(engine::Engine::kHeadlessFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

// The painting against an empty frame in turns (Ratios.h), one of each a pair.
void BM_PlanetPairs(benchmark::State& state) {
    engine::Scene scene;
    engine::Engine loop(scene);
    engine::PhysicsModule physics;
    loop.AddModule(physics);
    scene.Load();
    LargestPlanet planet(scene);
    bench::Interleaved(
        state, 1,
        [&] {
            planet.Paint();
            benchmark::DoNotOptimize(planet.render->GetComponent<engine::SpriteRenderer>()->sprite());
        },
        [&] { loop.RunFrame(engine::Engine::kHeadlessFrame); });
}
BENCHMARK(BM_PlanetPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
