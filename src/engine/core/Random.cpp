/*
 * Turns a 64-bit seed into four words of generator state and derives whole numbers, floats and
 * points from it. Each draw goes through NextU32 and advances that state, so adding or removing a
 * draw shifts the results after it. The Random functions share one engine, while a SeededRandom
 * has its own. The noise depends only on its coordinates and a table shuffled by a separate
 * engine, so it takes nothing from either sequence.
 */
#include "Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie in 1..31, since a shift by 32 is undefined.
inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomEngine::Seed(uint64_t seed) {
    // Each call advances seed, so a and b come from different inputs. The mixing is one-to-one, so
    // they differ, and the state cannot be all zeros, from which the generator would never leave.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t RandomEngine::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

uint32_t RandomEngine::Below(uint32_t n) {
    // Lemire's multiply-and-reject: unbiased and the same everywhere.
    uint64_t m = static_cast<uint64_t>(NextU32()) * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n) {
        // This is 2^32 mod n, the number of low words to reject. For n = 6 it is 4, so 0..3 are
        // drawn again. As it is below n, the outer test skips the costly remainder for most draws
        // when n is small.
        uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// Keeps 24 bits, which a float holds exactly; dividing by 2^24 - 1 lets the largest draw give
// exactly 1.
float RandomEngine::Unit() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

double RandomEngine::UnitOpen() { return static_cast<double>(NextU32()) / 4294967296.0; }

RandomEngine& Random::Shared() {
    static RandomEngine engine(std::random_device{}() ^ (static_cast<uint64_t>(std::random_device{}()) << 32));
    return engine;
}

void Random::InitState(uint64_t seed) { Shared().Seed(seed); }

float Random::Range(float a, float b) { return a + (b - a) * Shared().Unit(); }

int Random::Range(int a, int b) {
    // Also keeps Below from getting 0; no draw is used up here. Range(3, 7) asks Below for 0..3
    // and gives 3..6.
    if (b <= a) return a;
    return a + static_cast<int>(Shared().Below(static_cast<uint32_t>(static_cast<int64_t>(b) - a)));
}

float Random::value() { return Shared().Unit(); }

Vector3 Random::onUnitSphere() {
    // Equal bands of height on a sphere have equal area, so a uniform z is uniform over the
    // surface. At z = 0.6 the ring's radius is 0.8.
    float z = Range(-1.0f, 1.0f);
    float phi = static_cast<float>(Shared().UnitOpen()) * 2.0f * kPi;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector2 Random::insideUnitCircle() {
    float phi = static_cast<float>(Shared().UnitOpen()) * 2.0f * kPi;
    // Area grows with the square of the radius; without the root, points would crowd the centre.
    float r = std::sqrt(Shared().Unit());
    return {r * std::cos(phi), r * std::sin(phi)};
}

int SeededRandom::Next(int a, int b) {
    if (b <= a) return a;
    return a + static_cast<int>(engine_.Below(static_cast<uint32_t>(static_cast<int64_t>(b) - a)));
}

// ---- Perlin noise ----------------------------------------------------------------------

namespace {
// The classic permutation of 0..255, shuffled once from a fixed seed and doubled so a
// lookup never wraps.
const std::array<uint8_t, 512>& Permutation() {
    static const std::array<uint8_t, 512> table = [] {
        std::array<uint8_t, 256> p{};
        for (int i = 0; i < 256; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        RandomEngine rng(0x5EED);
        // i + 1 lets an entry stay where it is, which an even shuffle needs. Another seed or draw
        // order changes the noise everywhere.
        for (uint32_t i = 255; i > 0; --i) std::swap(p[i], p[rng.Below(i + 1)]);
        std::array<uint8_t, 512> t{};
        for (size_t i = 0; i < 512; ++i) t[i] = p[i & 255];
        return t;
    }();
    return table;
}

inline float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The low three bits pick one of eight directions; the result is its dot product with the offset
// from the corner.
inline float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
inline float LerpF(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float PerlinNoise(float x, float y) {
    const auto& p = Permutation();
    // floor, not truncation, keeps the fraction in 0..1 below zero: -0.25 lies in cell -1 at 0.75.
    // The mask makes the pattern repeat every 256 units.
    float fx = std::floor(x), fy = std::floor(y);
    int xi = static_cast<int>(static_cast<int64_t>(fx) & 255);
    int yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    float xf = x - fx, yf = y - fy;
    float u = Fade(xf), v = Fade(yf);
    int aa = p[static_cast<size_t>(p[static_cast<size_t>(xi)] + yi)];
    int ab = p[static_cast<size_t>(p[static_cast<size_t>(xi)] + yi + 1)];
    int ba = p[static_cast<size_t>(p[static_cast<size_t>(xi + 1)] + yi)];
    // The largest index is 255 + 255 + 1 = 511, the table's last entry.
    int bb = p[static_cast<size_t>(p[static_cast<size_t>(xi + 1)] + yi + 1)];
    float n = LerpF(LerpF(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u),
                    LerpF(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u), v);
    // The 2D gradient noise lies in about [-1, 1]; map it onto about [0, 1].
    return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

}  // namespace engine
