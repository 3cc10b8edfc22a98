// The drawing cost of the world: 500 sprites of 8 pictures drawn through the renderer
// (sorting, transforms, tints, the interface pass) on the headless software renderer at
// 540 x 960, against 500 bare SDL_RenderCopyEx calls of the same textures at the same
// places in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Ratios.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Draws one set of sprites in two ways: through RenderModule::Render on a scene, and as a prepared
// list of SDL calls. World makes the pictures, the camera and the placed sprites; BareSprites
// reads their positions and textures once and keeps raw handles into that World, which must
// therefore outlive it. The paired benchmark runs both on the same World, so they share a device
// and its textures.
constexpr int kSprites = 500;
constexpr int kPictures = 8;

struct World {
    Scene scene;
    std::unique_ptr<RenderModule> renderer;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<SpriteRenderer*> placed;

    World() {
        std::string error;
        renderer = RenderModule::CreateHeadless(540, 960, error);
        // A fixed seed, so each World built gets the same pictures and places.
        SeededRandom rnd(11);
        for (int i = 0; i < kPictures; ++i) {
            Picture p(32, 32);
            // Discs growing with i: the squared radius goes from 200 to 340, about 14 to 18
            // pixels, so the larger ones are cut off by the picture's edges.
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 200 + i * 20)
                        p.SetPixel(
                            x, y,
                            {static_cast<uint8_t>(rnd.Next(0, 256)), static_cast<uint8_t>(rnd.Next(0, 256)), 200, 255});
            sprites.push_back(Sprite::FromPicture(p));
        }
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>();
        for (int i = 0; i < kSprites; ++i) {
            auto& o = scene.CreateObject("Sprite");
            o.transform().SetPosition({rnd.Next(-150, 150) / 100.0f, rnd.Next(-270, 270) / 100.0f, 0});
            // The pictures take turns, so sprites made one after another differ in texture; the
            // random order below gives the renderer something to sort.
            auto& sr = o.AddComponent<SpriteRenderer>(sprites[static_cast<size_t>(i % kPictures)]);
            sr.SetSortingOrder(rnd.Next(0, 5));
            placed.push_back(&sr);
        }
    }
};

void BM_RendererSprites(benchmark::State& state) {
    World w;
    for (auto _ : state) w.renderer->Render(w.scene);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RendererSprites)->Unit(benchmark::kMillisecond);

// The bare side: the same sprites as plain SDL_RenderCopyEx calls, placed as the camera
// places them.
class BareSprites {
public:
    explicit BareSprites(World& w) : r_(w.renderer->device().sdl()) {
        View view = Camera::DefaultView(540, 960);
        for (SpriteRenderer* sr : w.placed) {
            Vector2 c = view.WorldToPixels().Apply(sr->transform().position().xy());
            // 0.32 units is a 32-pixel picture at 100 pixels to the unit. The rectangle starts
            // half a side before the centre, because SDL places by the top left corner.
            float side = 0.32f * view.pixelsPerUnit;
            // Textures and rectangles are worked out here, ahead of the timed frames, which then
            // pay for the SDL calls alone. The list keeps creation order, not sorting order.
            draws_.push_back(
                {sr->sprite()->texture()->Native(w.renderer->device()),
                 {static_cast<int>(std::lround(c.x - side / 2)), static_cast<int>(std::lround(c.y - side / 2)),
                  static_cast<int>(std::lround(side)), static_cast<int>(std::lround(side))}});
        }
    }

    void Frame() const {
        SDL_SetRenderDrawColor(r_, 8, 10, 24, 255);
        SDL_RenderClear(r_);
        for (const Draw& d : draws_) SDL_RenderCopyEx(r_, d.texture, nullptr, &d.dst, 0, nullptr, SDL_FLIP_NONE);
        // SDL may queue draw calls; the flush makes the drawing happen within this frame's time
        // and not in whatever runs next.
        SDL_RenderFlush(r_);
    }

private:
    // The texture is borrowed: it is not destroyed here.
    struct Draw {
        SDL_Texture* texture;
        SDL_Rect dst;
    };
    SDL_Renderer* r_;
    std::vector<Draw> draws_;
};

void BM_BareRenderCopyEx(benchmark::State& state) {
    // Declared before bare, so it is destroyed after it.
    World w;
    const BareSprites bare(w);
    for (auto _ : state) bare.Frame();
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_BareRenderCopyEx)->Unit(benchmark::kMillisecond);

// The two in turns (Ratios.h) on one renderer: 5 frames of each side a pair.
void BM_SpritePairs(benchmark::State& state) {
    World w;
    const BareSprites bare(w);
    // The renderer is the first side and the bare calls the second, the baseline.
    bench::Interleaved(
        state, 5, [&] { w.renderer->Render(w.scene); }, [&] { bare.Frame(); });
}
BENCHMARK(BM_SpritePairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
