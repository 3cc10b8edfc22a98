/*
 * Checks the random sources by their properties rather than by listed values: sequences repeat for
 * a seed, ranges keep their bounds, and directions and noise are spread as they should be.
 * SeededRandom carries its own sequence, so two of them with one seed can be compared. Random is
 * shared state, so the tests that draw from it call InitState first and get the same draws on each
 * run. PerlinNoise takes only coordinates and needs no seeding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"

using namespace engine;

namespace {

TEST(Random, SeededSequencesRepeatForTheirSeed) {
    auto draw = [](int seed) {
        SeededRandom r(seed);
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(r.Next(0, 1000));
        return v;
    };
    EXPECT_EQ(draw(12), draw(12));
    EXPECT_NE(draw(12), draw(13));
    SeededRandom r(5);
    for (int i = 0; i < 1000; ++i) {
        int v = r.Next(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(r.Next(4, 4), 4);
}

TEST(Random, SharedRangesReachBothEndsForFloatsAndStopBeforeTheEndForWholeNumbers) {
    Random::InitState(99);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        float f = Random::Range(-1.5f, 1.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

TEST(Random, PointsOnTheUnitSphereHaveLengthOneAndCoverIt) {
    Random::InitState(7);
    double sumZ = 0;
    for (int i = 0; i < 5000; ++i) {
        Vector3 p = Random::onUnitSphere();
        ASSERT_NEAR(p.Length(), 1.0f, 1e-4f);
        sumZ += p.z;
    }
    // For an even cover z has a spread of about 0.58, so the mean of 5000 points strays by about
    // 0.008; 0.05 leaves wide room but still catches points that favour one pole.
    EXPECT_NEAR(sumZ / 5000, 0.0, 0.05);
}

TEST(Perlin, ValuesLieInZeroToOneAndVarySmoothly) {
    float lo = 1, hi = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            float v = PerlinNoise(x * 0.137f + 3.3f, y * 0.219f - 7.1f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.4f);  // it does vary
    // Gradient noise is zero at whole-number coordinates, which is the middle of the 0 to 1 range.
    EXPECT_NEAR(PerlinNoise(4, 9), 0.5f, 1e-6f);
    EXPECT_NEAR(PerlinNoise(1.5f, 2.5f), PerlinNoise(1.501f, 2.5f), 0.01f);
}

}  // namespace
