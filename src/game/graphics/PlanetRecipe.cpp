#include "game/graphics/PlanetRecipe.h"

#include <algorithm>
#include <limits>

namespace floemark {

using engine::Color;
using engine::Picture;
using engine::SeededRandom;
using engine::Vector2;

NoiseMap GenerateNoiseMap(int mapWidth, int mapHeight, SeededRandom& random, float scale, int octaves,
                          float persistance, float lacunarity, Vector2 offset) {
    std::vector<Vector2> octaveOffsets;
    for (int i = 0; i < octaves; ++i) {
        float ox = offset.x + static_cast<float>(random.Next(-100000, 100000));
        float oy = offset.y + static_cast<float>(random.Next(-100000, 100000));
        octaveOffsets.push_back({ox, oy});
    }
    if (scale <= 0) scale = 0.0001f;
    float halfWidth = static_cast<float>(mapWidth) * 0.5f;
    float halfHeight = static_cast<float>(mapHeight) * 0.5f;

    NoiseMap map(static_cast<size_t>(std::max(mapWidth, 0)), std::vector<float>(static_cast<size_t>(std::max(mapHeight, 0))));
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    for (int y = 0; y < mapHeight; ++y) {
        for (int x = 0; x < mapWidth; ++x) {
            float amplitude = 1, frequency = 1, sum = 0;
            for (const Vector2& o : octaveOffsets) {
                float sampleX = (static_cast<float>(x) - halfWidth) / scale * frequency + o.x;
                float sampleY = (static_cast<float>(y) - halfHeight) / scale * frequency + o.y;
                sum += amplitude * (2 * engine::PerlinNoise(sampleX, sampleY) - 1);
                amplitude *= persistance;
                frequency *= lacunarity;
            }
            map[static_cast<size_t>(x)][static_cast<size_t>(y)] = sum;
            lo = std::min(lo, sum);
            hi = std::max(hi, sum);
        }
    }
    for (auto& column : map)
        for (float& v : column) v = hi > lo ? std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
    return map;
}

Picture TextureFromColourMap(const std::vector<Color>& colourMap, int width, int height) {
    Picture p(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            if (i >= colourMap.size()) continue;
            engine::Pixel px = engine::Pixel::FromColor(colourMap[i]);
            px.a = 255;  // the picture has no alpha channel
            p.SetPixel(x, y, px);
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
    for (int i = 0; i < 6; ++i) heights[static_cast<size_t>(i)] = static_cast<float>(rand.Next(15 * i, 15 * (i + 1))) / 100.0f;
    heights[6] = 1;

    r.sunPlanet = r.kind <= 1;
    r.gasPlanet = r.kind >= 2 && r.kind <= 6;

    for (int i = 0; i < 7; ++i) {
        r.regions[static_cast<size_t>(i)].height = heights[static_cast<size_t>(i)];
        r.regions[static_cast<size_t>(i)].colour = palette.GetColor(i, r.kind);
    }

    NoiseMap noise = GenerateNoiseMap(r.mapSize, r.mapSize, rand, r.noiseScale, r.octaves, r.persistance,
                                      r.lacunarity, r.offset);
    std::vector<Color> colours(static_cast<size_t>(r.mapSize) * static_cast<size_t>(r.mapSize), Color::Black());
    for (int y = 0; y < r.mapSize; ++y)
        for (int x = 0; x < r.mapSize; ++x) {
            // A gas planet reads one value per row, which paints horizontal bands.
            float v = r.gasPlanet ? noise[static_cast<size_t>(y)][static_cast<size_t>(y)]
                                  : noise[static_cast<size_t>(x)][static_cast<size_t>(y)];
            for (const TerrainType& band : r.regions)
                if (band.height >= v) {
                    colours[static_cast<size_t>(y) * static_cast<size_t>(r.mapSize) + static_cast<size_t>(x)] = band.colour;
                    break;
                }
        }
    r.picture = TextureFromColourMap(colours, r.mapSize, r.mapSize);
    r.overlayAlpha = r.kind == 11 ? 0.6f : 1.0f;
    r.turn = rand.Next(0, 360);
    return r;
}

}  // namespace floemark
