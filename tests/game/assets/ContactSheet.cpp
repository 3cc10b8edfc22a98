// A debugging aid, not a check: saves contact sheets of every picture as PNG files, each
// picture enlarged with point sampling over a dark checkerboard (so translucency shows),
// asteroids with their halo behind and their collider drawn on top. Run it by hand:
//
//     FLOEMARK_SHEETS=/tmp/sheets build/debug/bin/game_tests
//         --gtest_also_run_disabled_tests --gtest_filter='*ContactSheet*'
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/GameArt.h"
#include "game/graphics/PlanetRecipe.h"
#include "engine/art/PictureDraw.h"

using namespace floemark;
using engine::Picture;
using engine::Pixel;

namespace {

struct Placed {
    Picture picture;  // already enlarged
};

Picture Scaled(const Picture& p, int factor) {
    Picture out(p.width() * factor, p.height() * factor);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.SetPixel(x, y, p.GetPixel(x / factor, y / factor));
    return out;
}

int FactorFor(const Picture& p, int wanted, int widest) {
    return std::max(1, std::min(wanted, widest / std::max(1, p.width())));
}

void Save(const std::vector<Picture>& items, const std::string& path, int sheetWidth) {
    const int gap = 8;
    int x = gap, y = gap, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (const Picture& p : items) {
        if (x + p.width() + gap > sheetWidth && x > gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        at.push_back({x, y});
        x += p.width() + gap;
        rowH = std::max(rowH, p.height());
    }
    const int height = y + rowH + gap;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sheetWidth, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int yy = 0; yy < height; ++yy)
        for (int xx = 0; xx < sheetWidth; ++xx) {
            uint8_t* d = px + yy * s->pitch + xx * 4;
            const bool check = ((xx / 8) + (yy / 8)) % 2 == 0;
            d[0] = check ? 24 : 34;
            d[1] = check ? 26 : 36;
            d[2] = check ? 40 : 52;
            d[3] = 255;
        }
    for (size_t i = 0; i < items.size(); ++i) {
        const Picture& p = items[i];
        for (int yy = 0; yy < p.height(); ++yy)
            for (int xx = 0; xx < p.width(); ++xx) {
                const Pixel c = p.GetPixel(xx, p.height() - 1 - yy);  // row 0 is the bottom
                uint8_t* d = px + (at[i].second + yy) * s->pitch + (at[i].first + xx) * 4;
                const float a = c.a / 255.0f;
                d[0] = static_cast<uint8_t>(d[0] * (1 - a) + c.r * a);
                d[1] = static_cast<uint8_t>(d[1] * (1 - a) + c.g * a);
                d[2] = static_cast<uint8_t>(d[2] * (1 - a) + c.b * a);
            }
    }
    EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// The rock over its halo, with its collider in red.
Picture AsteroidTile(const AsteroidArt& a) {
    const Picture& g = a.glow.picture;
    Picture tile = g;
    const Picture& r = a.picture.picture;
    engine::PictureDraw::Stamp(tile, r, (g.width() - r.width()) / 2, (g.height() - r.height()) / 2);
    const float cx = tile.width() * 0.5f, cy = tile.height() * 0.5f;
    for (size_t i = 0; i < a.outline.size(); ++i) {
        const auto p0 = a.outline[i], p1 = a.outline[(i + 1) % a.outline.size()];
        engine::PictureDraw::Line(tile, static_cast<int>(cx + p0.x * 100), static_cast<int>(cy + p0.y * 100),
                                  static_cast<int>(cx + p1.x * 100), static_cast<int>(cy + p1.y * 100),
                                  Pixel{255, 40, 40, 255});
    }
    return tile;
}

Pixel Over(Pixel under, Pixel top) {
    const float a = top.a / 255.0f;
    auto mix = [a](uint8_t u, uint8_t t) { return static_cast<uint8_t>(u * (1 - a) + t * a); };
    return {mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), under.a};
}

// A generated planet with the mask, shadow and light laid over it by the generator's
// scale rules, each overlay sampled where it lands on the planet's pixels.
Picture LitPlanet(const GameArt& art, int seed) {
    const floemark::PlanetRecipe r = floemark::PlanetRecipe::Make(seed, art.PlanetPalette().picture, false);
    const int w = r.picture.width();
    Picture out(w, w);
    const Picture& mask = art.PlanetMask().picture;
    const Picture& shadow = art.PlanetShadow().picture;
    const Picture& light = art.PlanetLight().picture;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / w;  // 0..1 over the planet
            const float mu = (u - 0.5f) / 0.97f + 0.5f, mv = (v - 0.5f) / 0.97f + 0.5f;
            if (mask.GetPixel(static_cast<int>(mu * mask.width()), static_cast<int>(mv * mask.height())).a == 0) continue;
            Pixel c = r.picture.GetPixel(x, y);
            if (!r.sunPlanet) {
                Pixel sh = shadow.GetPixel(static_cast<int>(u * shadow.width()), static_cast<int>(v * shadow.height()));
                sh.a = static_cast<uint8_t>(sh.a * r.overlayAlpha);
                c = Over(c, sh);
                const float lu = (u - 1.0f) / 2 + 0.5f, lv = (v - 1.0f) / 2 + 0.5f;
                c = Over(c, light.GetPixel(static_cast<int>(lu * light.width()), static_cast<int>(lv * light.height())));
            }
            out.SetPixel(x, y, c);
        }
    return out;
}

}  // namespace

TEST(GameArtDebug, DISABLED_ContactSheet) {
    const char* dir = std::getenv("FLOEMARK_SHEETS");
    const std::string out = dir ? dir : "/tmp";
    std::filesystem::create_directories(out);
    const auto art = GameArt::Build();

    std::vector<Picture> world, rocks, ui, big;
    for (const Art* a : art->All()) {
        const Picture& p = a->picture;
        if (a->name.rfind("asteroid", 0) == 0) continue;
        if (p.width() > 200 || p.height() > 200) big.push_back(Scaled(p, FactorFor(p, 2, 1400)));
        else if (a->pixelsPerUnit == 1) ui.push_back(Scaled(p, 4));
        else world.push_back(Scaled(p, 4));
    }
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < art->AsteroidCount(); ++i)
            rocks.push_back(Scaled(AsteroidTile(art->Asteroid(static_cast<AsteroidKind>(kind), i)), 2));
    std::vector<Picture> planets;
    for (int seed : {1, 7, 42, 99, 123, 512, 777, 1000, 2024, 4096, 5000, 9999})
        planets.push_back(Scaled(LitPlanet(*art, seed), 3));
    Save(planets, out + "/sheet_planets.png", 1600);
    Save({Scaled(LitPlanet(*art, 42), 6), Scaled(LitPlanet(*art, 512), 6)}, out + "/sheet_planets_close.png", 1200);
    Save(world, out + "/sheet_world.png", 1600);
    Save(rocks, out + "/sheet_asteroids.png", 1600);
    Save(ui, out + "/sheet_interface.png", 1600);
    Save(big, out + "/sheet_big.png", 2200);
}
