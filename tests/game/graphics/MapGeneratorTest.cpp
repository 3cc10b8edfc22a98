// The planet painter: one seed, one planet; suns without overlays, gas planets in bands,
// the noise stretched between its extremes, and the parts of a scene planet and of an
// interface planet laid out by the picture's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "game/graphics/MapGenerator.h"
#include "game/graphics/PlanetRecipe.h"
#include "support/TestWorld.h"

namespace floemark {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Picture;
using engine::Pixel;

// A palette whose every cell tells its own row and column.
Picture CellPalette(int rows = 21, int columns = 7) {
    // Red tells the column and green the row, so a colour found in a planet can be traced to its
    // cell. The defaults stay within a byte, at most 180 and 200; more than 9 columns or 26 rows
    // would wrap round in the cast.
    Picture p(columns, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            p.SetPixel(x, y, {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 10), 200, 255});
    return p;
}

// The first seed whose planet has `kind` (and, when asked, this size).
int SeedFor(int kind, int size = 0, bool ui = false) {
    // Repeats the first two draws of a recipe, the size and then the kind, from a fresh generator
    // for each seed. The order and the ranges must match those of PlanetRecipe::Make, or the seeds
    // found here belong to other planets. The upper bounds are exclusive, and -1 means that no
    // seed fitted.
    for (int seed = 0; seed < 100000; ++seed) {
        engine::SeededRandom r(seed);
        const int s = ui ? r.Next(6, 32) : r.Next(32, 128);
        if (r.Next(0, 21) == kind && (size == 0 || s == size)) return seed;
    }
    return -1;
}

// The row is the kind, 0 to 20, and the column is the band, 0 to 6.
const Picture kPalette = CellPalette();

TEST(PlanetRecipe, OneSeedMakesOnePlanet) {
    for (int seed : {0, 7, 4242, 9999}) {
        // Two recipes from the same seed are compared field by field with exact equality, floats
        // included, because the same draws must give the same bits. The picture is compared last,
        // as it depends on the rest.
        PlanetRecipe a = PlanetRecipe::Make(seed, kPalette, false), b = PlanetRecipe::Make(seed, kPalette, false);
        EXPECT_EQ(a.mapSize, b.mapSize);
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.noiseScale, b.noiseScale);
        EXPECT_EQ(a.octaves, b.octaves);
        EXPECT_EQ(a.offset, b.offset);
        EXPECT_EQ(a.turn, b.turn);
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(a.regions[i].height, b.regions[i].height);
            EXPECT_EQ(a.regions[i].colour, b.regions[i].colour);
        }
        EXPECT_EQ(a.picture.pixels(), b.picture.pixels()) << seed;
        EXPECT_GE(a.mapSize, 32);
        EXPECT_LT(a.mapSize, 128);
    }
    // Guards the other side: a recipe that ignored its seed would pass the loop above.
    EXPECT_NE(PlanetRecipe::Make(1, kPalette, false).picture.pixels(),
              PlanetRecipe::Make(2, kPalette, false).picture.pixels());
}

TEST(PlanetRecipe, BandsRiseEachInItsOwnRangeAndTakeTheKindsPaletteRow) {
    for (int seed = 0; seed < 40; ++seed) {
        PlanetRecipe r = PlanetRecipe::Make(seed, kPalette, false);
        // Six bands are drawn, each in its own slice of 0.15: band 2 lies from 0.30 up to 0.45.
        // The upper bound is kept a hair below the next slice, so the heights rise strictly.
        for (int i = 0; i < 6; ++i) {
            const float h = r.regions[static_cast<size_t>(i)].height;
            EXPECT_GE(h, 0.15f * static_cast<float>(i) - 1e-6f);
            EXPECT_LT(h, 0.15f * static_cast<float>(i + 1) - 1e-6f);
            EXPECT_EQ(r.regions[static_cast<size_t>(i)].colour, kPalette.GetColor(i, r.kind));
        }
        // The last band is fixed at 1, the highest value a stretched noise map reaches, so that
        // the top of the map has a colour as well.
        EXPECT_EQ(r.regions[6].height, 1);
        EXPECT_GE(r.octaves, 3);
        EXPECT_LE(r.octaves, 9);
        EXPECT_GE(r.persistance, 0.4f - 1e-6f);
        EXPECT_LE(r.persistance, 0.59f + 1e-6f);
        EXPECT_GE(r.lacunarity, 1.5f - 1e-6f);
        EXPECT_LE(r.lacunarity, 2.4f + 1e-6f);
        // Every pixel is one of the row's band colours.
        std::set<uint32_t> row;
        // The three colour bytes are packed into one number to make them easy to look up; alpha is
        // left out and checked on its own.
        for (int x = 0; x < 7; ++x) {
            Pixel p = kPalette.GetPixel(x, r.kind);
            row.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
        }
        for (const Pixel& p : r.picture.pixels()) {
            // ASSERT stops at the first wrong pixel, where EXPECT would report thousands.
            ASSERT_EQ(p.a, 255);
            ASSERT_TRUE(row.count(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b)) << seed;
        }
    }
}

TEST(PlanetRecipe, KindsMakeSunsGasPlanetsInBandsAndRockyWorlds) {
    // The kinds are taken at the edges of the ranges: 0 and 1 are the suns, 2 and 6 the first and
    // last gas planets, 7 and 20 the first and last rocky ones.
    for (int kind : {0, 1, 2, 6, 7, 20}) {
        const int seed = SeedFor(kind);
        ASSERT_GE(seed, 0);
        PlanetRecipe r = PlanetRecipe::Make(seed, kPalette, false);
        // Also proves that SeedFor still draws as the recipe does; if the draws went apart, the
        // checks below would look at the wrong kind.
        ASSERT_EQ(r.kind, kind);
        EXPECT_EQ(r.sunPlanet, kind <= 1) << kind;
        EXPECT_EQ(r.gasPlanet, kind >= 2 && kind <= 6) << kind;
        if (!r.gasPlanet) continue;
        // A gas planet has one colour along each row, so every pixel is compared with the first
        // one of its row.
        for (int y = 0; y < r.mapSize; ++y)
            for (int x = 1; x < r.mapSize; ++x) ASSERT_EQ(r.picture.GetPixel(x, y), r.picture.GetPixel(0, y)) << y;
    }
}

TEST(PlanetRecipe, NoiseScaleFollowsTheSizeExceptForTheOceanKind) {
    // The smallest size, one in between and the largest a scene planet can have.
    for (int size : {32, 64, 127}) {
        const int ocean = SeedFor(13, size);
        ASSERT_GE(ocean, 0);
        EXPECT_EQ(PlanetRecipe::Make(ocean, kPalette, false).noiseScale, 200) << size;
        const int other = SeedFor(8, size);
        ASSERT_GE(other, 0);
        const float scale = PlanetRecipe::Make(other, kPalette, false).noiseScale;
        // n is drawn from size / 10 up to size / 3; below 10 it becomes 10.
        EXPECT_GE(scale, std::max(10, size / 10)) << size;
        // In whole numbers, size 64 draws n from 6 up to 21 and so gives 10 to 20, and size 127
        // draws from 12 up to 42. For size 32 the bound is 11, because each n is raised to 10.
        EXPECT_LT(scale, std::max(11, size / 3)) << size;
        if (size == 32) {
            EXPECT_EQ(scale, 10);  // n is 3 to 9
        }
    }
    // The overlay is thinner for kind 11; its neighbour 12 shows the full value.
    EXPECT_EQ(PlanetRecipe::Make(SeedFor(11), kPalette, false).overlayAlpha, 0.6f);
    EXPECT_EQ(PlanetRecipe::Make(SeedFor(12), kPalette, false).overlayAlpha, 1.0f);
}

TEST(NoiseMap, IsStretchedBetweenItsOwnExtremes) {
    engine::SeededRandom r(3);
    NoiseMap map = GenerateNoiseMap(40, 30, r, 12, 5, 0.5f, 2, {7, -3});
    // The map is indexed by x first and then y: 40 columns of 30 values.
    ASSERT_EQ(map.size(), 40u);
    ASSERT_EQ(map[0].size(), 30u);
    // The extremes start at the wrong ends, so any value moves them. A value outside 0 to 1 would
    // show up as well, since the exact 0 and 1 are expected afterwards.
    float lo = 1, hi = 0;
    for (auto& column : map)
        for (float v : column) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1);
    // No layers: every sum is 0, and so is every value; a scale of 0 does not divide by 0.
    engine::SeededRandom r2(3);
    for (auto& column : GenerateNoiseMap(8, 8, r2, 12, 0, 0.5f, 2, {}))
        for (float v : column) EXPECT_EQ(v, 0);
    engine::SeededRandom r3(3);
    for (auto& column : GenerateNoiseMap(8, 8, r3, 0, 3, 0.5f, 2, {}))
        for (float v : column) EXPECT_TRUE(v >= 0 && v <= 1);
}

// The map as the rules write it: sample by sample through the platform's noise.
NoiseMap SampleBySample(int w, int h, engine::SeededRandom& random, float scale, int octaves, float persistance,
                        float lacunarity, engine::Vector2 offset) {
    // The offsets are drawn before any sample, x before y for each layer. GenerateNoiseMap is
    // compared with this function from an equal seed, so the draws must come in the same order.
    std::vector<engine::Vector2> o;
    for (int i = 0; i < octaves; ++i) {
        float ox = offset.x + static_cast<float>(random.Next(-100000, 100000));
        float oy = offset.y + static_cast<float>(random.Next(-100000, 100000));
        o.push_back({ox, oy});
    }
    NoiseMap map(static_cast<size_t>(w), std::vector<float>(static_cast<size_t>(h)));
    float lo = 1e30f, hi = -1e30f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float amplitude = 1, frequency = 1, sum = 0;
            for (int i = 0; i < octaves; ++i) {
                // Coordinates are measured from the middle of the map, so the scale zooms around
                // the centre. The layer's offset is added after the frequency and is not
                // multiplied by it.
                float sx = (static_cast<float>(x) - static_cast<float>(w) * 0.5f) / scale * frequency +
                           o[static_cast<size_t>(i)].x;
                float sy = (static_cast<float>(y) - static_cast<float>(h) * 0.5f) / scale * frequency +
                           o[static_cast<size_t>(i)].y;
                // Noise between 0 and 1 becomes -1 to 1, so a layer can lower the sum as well as
                // raise it.
                sum += amplitude * (2 * engine::PerlinNoise(sx, sy) - 1);
                // Each layer is weaker and finer than the one before: with 0.45 and 2.1 the third
                // layer has amplitude 0.2025 and frequency 4.41.
                amplitude *= persistance;
                frequency *= lacunarity;
            }
            map[static_cast<size_t>(x)][static_cast<size_t>(y)] = sum;
            lo = std::min(lo, sum);
            hi = std::max(hi, sum);
        }
    // The lowest sum becomes 0 and the highest 1. A map whose sums are all equal has no span to
    // divide by and becomes 0 throughout.
    for (auto& column : map)
        for (float& v : column) v = hi > lo ? std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    return map;
}

TEST(NoiseMap, IsThePlatformsPerlinNoiseValueForValue) {
    engine::RandomEngine rng(17);
    for (int i = 0; i < 20000; ++i) {
        // The factor spreads the coordinates to about 110 000 either side of zero, which covers
        // the layer offsets of up to 100 000 and the map around them.
        const float x = (rng.Unit() - 0.5f) * 2.2e5f, y = (rng.Unit() - 0.5f) * 2.2e5f;
        // Exact equality, not nearness: a difference in the last bit could push a pixel over the
        // edge of a band and change the planet of a seed.
        ASSERT_EQ(PlanetNoise(x, y), engine::PerlinNoise(x, y)) << x << "," << y;
        const float fx = x / 1000, fy = y / 1000;  // small, negative and fractional coordinates
        ASSERT_EQ(PlanetNoise(fx, fy), engine::PerlinNoise(fx, fy)) << fx << "," << fy;
    }
    // An odd, oblong map with nine layers, a larger square one at the scale of 200, and a tiny one
    // with a single layer. The first tuple is written out to give the type for the others.
    for (auto [w, h, scale, octaves] : {std::tuple{37, 23, 10.0f, 9}, {64, 64, 200.0f, 3}, {6, 6, 10.0f, 1}}) {
        // Each map gets its own generator with the same seed; with a shared one the second map
        // would be made from later draws.
        engine::SeededRandom a(w * 31 + octaves), b(w * 31 + octaves);
        NoiseMap fast = GenerateNoiseMap(w, h, a, scale, octaves, 0.45f, 2.1f, {-42, 17});
        NoiseMap slow = SampleBySample(w, h, b, scale, octaves, 0.45f, 2.1f, {-42, 17});
        ASSERT_EQ(fast, slow) << w << "x" << h;
    }
}

TEST(TextureFromColourMap, ReadsRowByRowFromTheBottomAndIsOpaque) {
    std::vector<Color> colours;
    // Red numbers the colours, and the alpha of 0.2 is there to be dropped: the picture must come
    // out opaque.
    for (int i = 0; i < 6; ++i) colours.push_back({static_cast<float>(i) / 10, 0, 0, 0.2f});
    Picture p = TextureFromColourMap(colours, 3, 2);
    ASSERT_EQ(p.width(), 3);
    ASSERT_EQ(p.height(), 2);
    // The index is y x 3 + x: pixel (2, 0) is colour 2, (0, 1) is colour 3 and (2, 1) is colour 5.
    // Width and height differ, so swapping them would show.
    EXPECT_EQ(p.GetPixel(2, 0).r, Pixel::FromColor({0.2f, 0, 0}).r);
    EXPECT_EQ(p.GetPixel(0, 1).r, Pixel::FromColor({0.3f, 0, 0}).r);
    EXPECT_EQ(p.GetPixel(2, 1).r, Pixel::FromColor({0.5f, 0, 0}).r);
    for (const Pixel& px : p.pixels()) EXPECT_EQ(px.a, 255);
}

// Holds a generator with the test palette and four pointers to the parts of a planet, null until
// SceneParts or InterfaceParts fills them. A test picks one of the two, sets the seed, calls
// GenerateMap and reads the result back from the parts.
struct PlanetParts : ::testing::Test {
    testing_support::TestWorld world;
    MapGenerator* gen = nullptr;
    GameObject *render = nullptr, *mask = nullptr, *shadow = nullptr, *light = nullptr;
    void SetUp() override {
        gen = &world.scene.CreateObject("Generator").AddComponent<MapGenerator>();
        gen->palette = kPalette;
    }
    void SceneParts() {
        // Each call builds a new planet and moves the pointers to it; the planets of earlier calls
        // stay in the scene but are no longer looked at.
        GameObject& planet = world.scene.CreateObject("Planet");
        auto part = [&](const char* name) { return &world.scene.CreateObject(name, &planet.transform()); };
        render = part("Render");
        render->AddComponent<engine::SpriteRenderer>();
        mask = part("Mask");
        mask->AddComponent<engine::SpriteMask>();
        shadow = part("Shadow");
        shadow->AddComponent<engine::SpriteRenderer>();
        light = part("Light");
        light->AddComponent<engine::SpriteRenderer>();
    }
    void InterfaceParts() {
        engine::Transform& canvas = engine::Ui::CreateCanvas(world.scene, "Canvas", 0).transform();
        // The images start at 10 by 10, a size that GenerateMap has to replace.
        auto part = [&](const char* name) { return &engine::Ui::CreateImage(canvas, name, {10, 10}).gameObject(); };
        render = part("Render");
        mask = part("Mask");
        shadow = part("Shadow");
        light = part("Light");
    }
    engine::Vector3 Scale(GameObject* o) const { return o->transform().localScale(); }
    engine::Vector2 Size(GameObject* o) const { return engine::Ui::Rect(*o).size(); }
};

TEST_F(PlanetParts, AScenePlanetsPartsAreScaledByItsPictureAndTurnedByItsSeed) {
    for (int kind : {0, 11, 13}) {
        SceneParts();
        gen->seed = SeedFor(kind);
        gen->GenerateMap(render, mask, shadow, light, false);
        // The yardstick is a recipe made apart from the generator with the same seed and palette,
        // so the scene parts can be checked against its size, turn and pixels.
        const PlanetRecipe r = PlanetRecipe::Make(gen->seed, kPalette, false);
        const float w = static_cast<float>(r.mapSize);
        EXPECT_EQ(gen->mapSize, r.mapSize);
        EXPECT_EQ(gen->sunPlanet, kind <= 1);
        ASSERT_EQ(gen->colors.size(), 7u);
        EXPECT_EQ(gen->colors[3], kPalette.GetColor(3, kind));
        auto sprite = render->GetComponent<engine::SpriteRenderer>()->sprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->pivot(), engine::Vector2(0.5f, 0.5f));
        EXPECT_EQ(sprite->pixelsPerUnit(), 100);
        EXPECT_EQ(sprite->texture()->picture().pixels(), r.picture.pixels());
        // For a picture 100 pixels wide the mask is scaled to 0.194, the shadow to 0.4 and the
        // light to 0.8; a sun has the last two at 0.
        EXPECT_FLOAT_EQ(Scale(mask).x, w * 0.97f * 0.002f);
        const bool sun = kind <= 1;
        EXPECT_FLOAT_EQ(Scale(shadow).x, sun ? 0 : w * 0.004f);
        EXPECT_FLOAT_EQ(Scale(light).y, sun ? 0 : w * 0.008f);
        EXPECT_EQ(render->transform().localRotation(), static_cast<float>(r.turn));
        // At 100 pixels to a unit, w / 200 is half the picture's width, so the light is centred on
        // the picture's corner.
        EXPECT_EQ(light->transform().localPosition(), engine::Vector3(w / 200, w / 200, 0));
        EXPECT_FLOAT_EQ(shadow->GetComponent<engine::SpriteRenderer>()->color().a, kind == 11 ? 0.6f : 1);
    }
}

TEST_F(PlanetParts, AnInterfacePlanetIsSmallAndSizedInCanvasUnits) {
    InterfaceParts();
    // The last argument makes the helper draw the size from 6 up to 32, as for an interface
    // planet.
    gen->seed = SeedFor(9, 0, true);
    gen->GenerateMap(render, mask, shadow, light, true);
    const float w = static_cast<float>(gen->mapSize);
    EXPECT_GE(gen->mapSize, 6);
    EXPECT_LT(gen->mapSize, 32);
    // Here one pixel is one canvas unit: a map of 20 gives parts of 20 by 20 and a light of 40 by
    // 40, moved by 10 both ways.
    EXPECT_EQ(Size(render), engine::Vector2(w, w));
    EXPECT_EQ(Size(mask), engine::Vector2(w, w));
    EXPECT_EQ(Size(light), engine::Vector2(2 * w, 2 * w));
    EXPECT_EQ(Size(shadow), engine::Vector2(w, w));
    EXPECT_EQ(light->transform().localPosition(), engine::Vector3(w / 2, w / 2, 0));
    EXPECT_NE(render->GetComponent<engine::Image>()->sprite(), nullptr);

    // The same parts are painted again, now as a sun. The overlays still have the sizes of the
    // planet before, so they must be set to zero and not just left alone.
    gen->seed = SeedFor(1, 0, true);
    gen->GenerateMap(render, mask, shadow, light, true);
    EXPECT_EQ(Size(light), engine::Vector2(0, 0)) << "a sun has no overlays";
    EXPECT_EQ(Size(shadow), engine::Vector2(0, 0));
}

}  // namespace
}  // namespace floemark
