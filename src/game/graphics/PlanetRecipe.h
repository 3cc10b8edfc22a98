// What one seed makes of a background planet: its size, kind, noise settings, height
// bands and colours, and the picture they paint. The planet generator component turns a
// recipe into sprites; everything random about a planet is drawn here, from one
// generator seeded with the planet's seed, in a fixed order.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Picture.h"
#include "engine/core/Random.h"

namespace floemark {

struct TerrainType {
    float height = 0;  // the band's upper bound, 0..1
    engine::Color colour;
};

// A grid of noise values indexed [x][y].
using NoiseMap = std::vector<std::vector<float>>;

struct PlanetRecipe {
    int mapSize = 0;
    int kind = 0;  // 0..20; also the palette row
    float noiseScale = 0;
    int octaves = 0;
    float persistance = 0;
    float lacunarity = 0;
    engine::Vector2 offset;
    bool gasPlanet = false;
    bool sunPlanet = false;
    std::array<TerrainType, 7> regions{};
    engine::Picture picture;  // mapSize x mapSize, opaque
    int turn = 0;             // whole degrees about z
    float overlayAlpha = 1;

    // Draws a planet for `seed`. `palette` holds one colour scheme per row (rows counted
    // from the bottom) with at least seven columns. The UI form draws smaller planets.
    static PlanetRecipe Make(int seed, const engine::Picture& palette, bool isUI);
};

// The planets' two-dimensional Perlin noise: the platform's own (engine::PerlinNoise),
// value for value, worked out faster a row at a time inside GenerateNoiseMap.
float PlanetNoise(float x, float y);

// Fractal Perlin noise stretched to [0, 1] between its own extremes; draws its octave
// offsets from `random`.
NoiseMap GenerateNoiseMap(int mapWidth, int mapHeight, engine::SeededRandom& random, float scale, int octaves,
                          float persistance, float lacunarity, engine::Vector2 offset);

// A picture from colours laid out row by row, bottom row first (index y * width + x).
engine::Picture TextureFromColourMap(const std::vector<engine::Color>& colourMap, int width, int height);

}  // namespace floemark
