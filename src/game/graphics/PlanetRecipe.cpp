#include "game/graphics/PlanetRecipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace floemark {

using engine::Color;
using engine::Picture;
using engine::SeededRandom;
using engine::Vector2;

namespace {

// The platform's two-dimensional Perlin noise (engine::PerlinNoise), the same lattice,
// gradients, fade and range, worked out a row at a time: along a row of the map the
// sample's y, and so its lattice row and fade, stay the same for a layer, and the
// gradients are looked up instead of branched on. The largest planet takes some 145 000
// samples, which this keeps well inside a tenth of a frame.
class NoiseRows {
public:
    NoiseRows() {
        // The platform's permutation: 0..255 shuffled once from its fixed seed, doubled.
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        engine::RandomEngine rng(0x5EED);
        for (uint32_t i = 255; i > 0; --i) std::swap(p[i], p[rng.Below(i + 1)]);
        for (size_t i = 0; i < 512; ++i) perm_[i] = p[i & 255];
    }

    static const NoiseRows& Shared() {
        static const NoiseRows rows;
        return rows;
    }

    // One row of one layer: `y` fixed, `x` per sample; adds amplitude x (2 x noise - 1)
    // to each of `sums`.
    void AddRow(const float* xs, int count, float y, float amplitude, float* sums) const {
        const Row row = RowAt(y);
        for (int i = 0; i < count; ++i) sums[i] += amplitude * (2 * At(xs[i], row) - 1);
    }
    float At(float x, float y) const { return At(x, RowAt(y)); }

private:
    struct Row {
        int yi;
        float yf, v;
    };
    static Row RowAt(float y) {
        const float fy = Floor(y);
        const float yf = y - fy;
        return {static_cast<int>(static_cast<int64_t>(fy) & 255), yf, Fade(yf)};
    }
    float At(float x, const Row& row) const {
        const float fx = Floor(x);
        const int xi = static_cast<int>(static_cast<int64_t>(fx) & 255);
        const float xf = x - fx, u = Fade(xf), yf = row.yf;
        const int a = perm_[static_cast<size_t>(xi)], b = perm_[static_cast<size_t>(xi + 1)];
        const int aa = perm_[static_cast<size_t>(a + row.yi)], ab = perm_[static_cast<size_t>(a + row.yi + 1)];
        const int ba = perm_[static_cast<size_t>(b + row.yi)], bb = perm_[static_cast<size_t>(b + row.yi + 1)];
        const float n = Lerp(Lerp(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u),
                             Lerp(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u), row.v);
        // Clamped without branches: noise on a lattice has no pattern to predict.
        return std::min(std::max((n + 1.0f) * 0.5f, 0.0f), 1.0f);
    }

    static float Floor(float x) {
        // Exact for the map's samples, which stay far inside the int range.
        const float t = static_cast<float>(static_cast<int64_t>(x));
        return t > x ? t - 1 : t;
    }
    static float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Grad(int hash, float x, float y) {
        // x + y, -x + y, x - y, -x - y, x, -x, y, -y
        static constexpr float gx[8] = {1, -1, 1, -1, 1, -1, 0, 0};
        static constexpr float gy[8] = {1, 1, -1, -1, 0, 0, 1, -1};
        const int h = hash & 7;
        return gx[h] * x + gy[h] * y;
    }

    std::array<uint8_t, 512> perm_{};
};

}  // namespace

float PlanetNoise(float x, float y) { return NoiseRows::Shared().At(x, y); }

NoiseMap GenerateNoiseMap(int mapWidth, int mapHeight, SeededRandom& random, float scale, int octaves,
                          float persistance, float lacunarity, Vector2 offset) {
    std::vector<Vector2> octaveOffsets;
    for (int i = 0; i < octaves; ++i) {
        float ox = offset.x + static_cast<float>(random.Next(-100000, 100000));
        float oy = offset.y + static_cast<float>(random.Next(-100000, 100000));
        octaveOffsets.push_back({ox, oy});
    }
    if (scale <= 0) scale = 0.0001f;
    const float halfWidth = static_cast<float>(mapWidth) * 0.5f;
    const float halfHeight = static_cast<float>(mapHeight) * 0.5f;
    const size_t width = static_cast<size_t>(std::max(mapWidth, 0));
    const size_t height = static_cast<size_t>(std::max(mapHeight, 0));

    // Each layer's amplitude and frequency, multiplied up in order as every sample does.
    std::vector<float> amplitudes, frequencies;
    for (float amplitude = 1, frequency = 1; amplitudes.size() < octaveOffsets.size();
         amplitude *= persistance, frequency *= lacunarity) {
        amplitudes.push_back(amplitude);
        frequencies.push_back(frequency);
    }

    NoiseMap map(width, std::vector<float>(height));
    // The samples' distance from the centre in noise units, the same for every layer.
    std::vector<float> across(width);
    for (size_t x = 0; x < width; ++x) across[x] = (static_cast<float>(x) - halfWidth) / scale;
    std::vector<float> xs(width), sums(width);
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    const NoiseRows& noise = NoiseRows::Shared();
    for (size_t y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        const float down = (static_cast<float>(y) - halfHeight) / scale;
        // The layers in order, so every sample sums them as a sample-by-sample loop would.
        for (size_t i = 0; i < octaveOffsets.size(); ++i) {
            const Vector2 o = octaveOffsets[i];
            const float frequency = frequencies[i];
            for (size_t x = 0; x < width; ++x) xs[x] = across[x] * frequency + o.x;
            const float sampleY = down * frequency + o.y;
            noise.AddRow(xs.data(), static_cast<int>(width), sampleY, amplitudes[i], sums.data());
        }
        for (size_t x = 0; x < width; ++x) {
            map[x][y] = sums[x];
            lo = std::min(lo, sums[x]);
            hi = std::max(hi, sums[x]);
        }
    }
    for (auto& column : map)
        for (float& v : column) v = hi > lo ? std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    return map;
}

Picture TextureFromColourMap(const std::vector<Color>& colourMap, int width, int height) {
    Picture p(width, height, {0, 0, 0, 255});
    // A planet has a handful of colours in long runs: each is converted once per run.
    Color last = Color::Black();
    engine::Pixel lastPixel{0, 0, 0, 255};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (i >= colourMap.size()) continue;
            if (!(colourMap[i] == last)) {
                last = colourMap[i];
                lastPixel = engine::Pixel::FromColor(last);
                lastPixel.a = 255;  // the picture has no alpha channel
            }
            p.SetPixel(x, y, lastPixel);
        }
    return p;
}

PlanetRecipe PlanetRecipe::Make(int seed, const Picture& palette, bool isUI) {
    PlanetRecipe r;
    SeededRandom rand(seed);
    r.mapSize = isUI ? rand.Next(6, 32) : rand.Next(32, 128);
    r.kind = rand.Next(0, 21);
    int n = rand.Next(r.mapSize / 10, r.mapSize / 3);
    r.noiseScale = r.kind == 13 ? 200.0f : (n < 10 ? 10.0f : static_cast<float>(n));
    r.octaves = rand.Next(3, 10);
    r.persistance = static_cast<float>(rand.Next(40, 60)) / 100.0f;
    r.lacunarity = static_cast<float>(rand.Next(15, 25)) / 10.0f;
    float ox = static_cast<float>(rand.Next(-100, 100));
    float oy = static_cast<float>(rand.Next(-100, 100));
    r.offset = {ox, oy};

    std::array<float, 7> heights{};
    for (int i = 0; i < 6; ++i)
        heights[static_cast<size_t>(i)] = static_cast<float>(rand.Next(15 * i, 15 * (i + 1))) / 100.0f;
    heights[6] = 1;

    r.sunPlanet = r.kind <= 1;
    r.gasPlanet = r.kind >= 2 && r.kind <= 6;

    for (int i = 0; i < 7; ++i) {
        r.regions[static_cast<size_t>(i)].height = heights[static_cast<size_t>(i)];
        r.regions[static_cast<size_t>(i)].colour = palette.GetColor(i, r.kind);
    }

    NoiseMap noise =
        GenerateNoiseMap(r.mapSize, r.mapSize, rand, r.noiseScale, r.octaves, r.persistance, r.lacunarity, r.offset);
    std::vector<Color> colours(static_cast<size_t>(r.mapSize) * static_cast<size_t>(r.mapSize), Color::Black());
    for (int y = 0; y < r.mapSize; ++y)
        for (int x = 0; x < r.mapSize; ++x) {
            // A gas planet reads one value per row, which paints horizontal bands.
            float v = r.gasPlanet ? noise[static_cast<size_t>(y)][static_cast<size_t>(y)]
                                  : noise[static_cast<size_t>(x)][static_cast<size_t>(y)];
            for (const TerrainType& band : r.regions)
                if (band.height >= v) {
                    colours[static_cast<size_t>(y) * static_cast<size_t>(r.mapSize) + static_cast<size_t>(x)] =
                        band.colour;
                    break;
                }
        }
    r.picture = TextureFromColourMap(colours, r.mapSize, r.mapSize);
    r.overlayAlpha = r.kind == 11 ? 0.6f : 1.0f;
    r.turn = rand.Next(0, 360);
    return r;
}

}  // namespace floemark
