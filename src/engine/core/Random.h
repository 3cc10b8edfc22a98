// Random numbers. `Random` is the shared generator for spawning and effects, seeded from
// the system at start (or by `--seed` for repeatable headless runs). `SeededRandom`
// repeats its sequence for a seed on every device: a level always presents the same
// mission.
#pragma once

#include <cstdint>

#include "Math.h"

namespace engine {

// xoshiro128**, seeded through splitmix64; the same on every platform and compiler.
class RandomEngine {
public:
    explicit RandomEngine(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // A whole number in [0, n); n > 0.
    uint32_t Below(uint32_t n);
    // 0..1, both ends possible.
    float Unit();
    // [0, 1).
    double UnitOpen();

private:
    uint32_t s_[4];
};

class Random {
public:
    // A float between a and b, both ends possible.
    static float Range(float a, float b);
    // A whole number from a to b - 1 (a when b <= a).
    static int Range(int a, int b);
    static float value();
    // A point on the unit sphere, uniform over its surface.
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
    static void InitState(uint64_t seed);

private:
    static RandomEngine& Shared();
};

// A generator with a seed of its own: `Next(a, b)` draws a whole number in [a, b).
class SeededRandom {
public:
    explicit SeededRandom(int seed) : engine_(static_cast<uint64_t>(static_cast<int64_t>(seed))) {}
    int Next(int a, int b);
    int Next(int n) { return Next(0, n); }
    double NextDouble() { return engine_.UnitOpen(); }

private:
    RandomEngine engine_;
};

// Two-dimensional Perlin noise with values of about 0 to 1 (0.5 on the lattice points).
float PerlinNoise(float x, float y);

}  // namespace engine
