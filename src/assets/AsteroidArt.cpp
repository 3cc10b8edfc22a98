#include "assets/AsteroidArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "assets/ArtTools.h"
#include "assets/GamePalette.h"
#include "engine/art/PictureDraw.h"

namespace floemark {

using engine::Picture;
using engine::Pixel;
using engine::Vector2;

namespace {

// ---- Tunables of the rocks, one row per index (the same rock in every list) ----
// Indices 0-4 are the small quick rocks of the dense waves, 6-9 the middle ones, 11-14
// the heavy ones (three of them above the ice's big-hit mass of 80).
struct Rock {
    float diameter;  // world units
    float mass;
    float force;  // leaves at force x flight speed x 0.02 units per second
    int corners;  // of the drawn outline, before the collider is cut to 8
    uint32_t seed;
};
constexpr Rock kRocks[AsteroidSet::kShapes] = {
    {0.20f, 4, 24, 7, 11},    {0.22f, 6, 24, 8, 23},     {0.24f, 8, 23, 7, 37},     {0.26f, 10, 23, 9, 41},
    {0.28f, 12, 22, 8, 53},   {0.32f, 18, 21, 9, 67},    {0.36f, 25, 20, 8, 71},    {0.40f, 32, 20, 10, 83},
    {0.44f, 40, 19, 9, 97},   {0.48f, 50, 18, 10, 101},  {0.54f, 62, 17, 11, 113},  {0.60f, 75, 16, 10, 127},
    {0.66f, 88, 16, 11, 131}, {0.72f, 100, 15, 12, 149}, {0.80f, 120, 14, 12, 151},
};
constexpr int kMaxColliderPoints = 8;
constexpr float kGlowScale = 1.55f;  // halo across, against the rock

struct KindLook {
    const char* name;
    char ramp[4];  // shadow to light
    char outline;
    char glow;
    int glowAlpha;
};
constexpr KindLook kLooks[AsteroidSet::kKinds] = {
    {"asteroid", {'u', 'b', 'B', 't'}, 'k', 't', 34},
    {"asteroidMagma", {'x', 'u', 'm', 'b'}, 'k', 'o', 72},
    {"asteroidIce", {'c', 'C', 'i', 'I'}, 's', 'C', 60},
};
// Every third plain rock is grey stone rather than brown.
constexpr char kGreyRamp[4] = {'d', 'g', 'G', 'w'};

// A small repeatable generator for the shapes (they are art, fixed by their seeds).
struct Dice {
    uint32_t s;
    explicit Dice(uint32_t seed) : s(seed * 2654435761u + 1) {}
    float Unit() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
};

float Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// What every kind shares for one rock: the filled shape, a light level per pixel and,
// for the magma kind, where the cracks run.
struct Shape {
    int size = 0;
    std::vector<int> level;         // -1 outside, else 0..3
    std::vector<uint8_t> crack;     // 0 none, 1 glow, 2 hot core
    std::vector<Vector2> collider;  // art pixels about the middle
};

// Drops the corner whose removal loses the least area until at most `n` are left; the
// hull stays convex and inside the old one.
std::vector<Vector2> Reduce(std::vector<Vector2> hull, size_t n) {
    while (hull.size() > n) {
        size_t best = 0;
        float least = 1e30f;
        for (size_t i = 0; i < hull.size(); ++i) {
            Vector2 a = hull[(i + hull.size() - 1) % hull.size()], b = hull[i], c = hull[(i + 1) % hull.size()];
            float area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
            if (area < least) {
                least = area;
                best = i;
            }
        }
        hull.erase(hull.begin() + static_cast<long>(best));
    }
    return hull;
}

Shape MakeShape(const Rock& rock) {
    Dice dice(rock.seed);
    const float radius = rock.diameter * ArtTools::kPixelsPerUnit / ArtTools::kWorldPixel * 0.5f;
    Shape shape;
    shape.size = static_cast<int>(std::ceil(radius * 2)) + 4;  // room for the outline
    const float mid = shape.size * 0.5f;
    // An uneven, slightly stretched polygon.
    const float stretch = dice.Range(0.72f, 1.0f), axis = dice.Range(0, engine::kPi);
    std::vector<Vector2> corners;
    for (int i = 0; i < rock.corners; ++i) {
        float a = (static_cast<float>(i) + dice.Range(-0.3f, 0.3f)) * 2 * engine::kPi / rock.corners;
        float r = radius * dice.Range(0.66f, 1.0f);
        Vector2 v{r * std::cos(a - axis), r * std::sin(a - axis) * stretch};
        corners.push_back(
            {mid + v.x * std::cos(axis) - v.y * std::sin(axis), mid + v.x * std::sin(axis) + v.y * std::cos(axis)});
    }
    Picture mask(shape.size, shape.size);
    ArtTools::FillPolygon(mask, corners, Pixel{255, 255, 255, 255});

    // Craters: a darker bowl with its lit rim on the side away from the light.
    struct Crater {
        Vector2 at;
        float r;
    };
    std::vector<Crater> craters;
    const int craterCount = 1 + static_cast<int>(radius / 6);
    for (int i = 0; i < craterCount; ++i) {
        float a = dice.Range(0, 2 * engine::kPi), d = dice.Range(0, radius * 0.55f);
        craters.push_back(
            {{mid + d * std::cos(a), mid + d * std::sin(a)}, std::max(1.2f, radius * dice.Range(0.14f, 0.28f))});
    }

    const Vector2 light{-0.62f, 0.78f};
    shape.level.assign(static_cast<size_t>(shape.size * shape.size), -1);
    shape.crack.assign(shape.level.size(), 0);
    for (int y = 0; y < shape.size; ++y)
        for (int x = 0; x < shape.size; ++x) {
            if (mask.GetPixel(x, y).a == 0) continue;
            // Nibble the edge: an outer pixel whose noise is high is left out.
            bool edge = mask.GetPixel(x - 1, y).a == 0 || mask.GetPixel(x + 1, y).a == 0 ||
                        mask.GetPixel(x, y - 1).a == 0 || mask.GetPixel(x, y + 1).a == 0;
            if (edge && Hash(x, y, rock.seed) > 0.72f) continue;
            Vector2 d =
                (Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - Vector2{mid, mid}) / radius;
            float v = 1.45f + 1.5f * Vector2::Dot(d, light) - 0.6f * d.SqrLength();
            v += (Hash(x / 2, y / 2, rock.seed + 7) - 0.5f) * 0.9f;
            for (const Crater& c : craters) {
                Vector2 q = Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - c.at;
                float r = q.Length();
                if (r < c.r) v -= 1.0f;
                else if (r < c.r + 1.0f && Vector2::Dot(q, light) < 0) v += 0.8f;
            }
            shape.level[static_cast<size_t>(y * shape.size + x)] = std::clamp(static_cast<int>(std::floor(v)), 0, 3);
        }

    // The collider: the hull of the drawn pixels' middles, cut to 8 corners (cutting a
    // corner only ever moves the outline inwards) and pulled in a little more, so that
    // it lies on the rock and not on its outline.
    std::vector<Vector2> drawn;
    for (int y = 0; y < shape.size; ++y)
        for (int x = 0; x < shape.size; ++x)
            if (shape.level[static_cast<size_t>(y * shape.size + x)] >= 0)
                drawn.push_back({static_cast<float>(x) + 0.5f - mid, static_cast<float>(y) + 0.5f - mid});
    std::vector<Vector2> hull = Reduce(ArtTools::ConvexHull(drawn), kMaxColliderPoints);
    for (Vector2& v : hull) v = v * 0.96f;
    shape.collider = hull;

    // Cracks for the magma rocks: short wandering lines from inside the rock.
    const int cracks = 1 + static_cast<int>(radius / 5);
    for (int i = 0; i < cracks; ++i) {
        float a = dice.Range(0, 2 * engine::kPi), d = dice.Range(0, radius * 0.4f);
        float x = mid + d * std::cos(a), y = mid + d * std::sin(a);
        float heading = dice.Range(0, 2 * engine::kPi);
        const int steps = static_cast<int>(radius * dice.Range(0.6f, 1.1f));
        for (int s = 0; s < steps; ++s) {
            int px = static_cast<int>(x), py = static_cast<int>(y);
            if (px < 0 || py < 0 || px >= shape.size || py >= shape.size) break;
            size_t k = static_cast<size_t>(py * shape.size + px);
            if (shape.level[k] < 0) break;
            shape.crack[k] = std::max<uint8_t>(shape.crack[k], s < steps / 2 ? 2 : 1);
            heading += dice.Range(-0.7f, 0.7f);
            x += std::cos(heading);
            y += std::sin(heading);
        }
    }
    return shape;
}

AsteroidArt Paint(const Shape& shape, const Rock& rock, int kind, int index) {
    const KindLook& look = kLooks[kind];
    const char* ramp = kind == 0 && index % 3 == 1 ? kGreyRamp : look.ramp;
    Picture p(shape.size, shape.size);
    for (int y = 0; y < shape.size; ++y)
        for (int x = 0; x < shape.size; ++x) {
            size_t k = static_cast<size_t>(y * shape.size + x);
            int level = shape.level[k];
            if (level < 0) continue;
            Pixel c = GamePalette::Colour(ramp[level]);
            if (kind == 1 && shape.crack[k]) c = GamePalette::Colour(shape.crack[k] == 2 ? 'y' : 'o');
            if (kind == 2 && shape.crack[k] == 2 && level < 3) c = GamePalette::Colour('I');  // frost veins
            p.SetPixel(x, y, c);
        }
    ArtTools::Outline(p, GamePalette::Colour(look.outline));

    AsteroidArt art;
    const std::string name = std::string(look.name) + std::to_string(index);
    art.picture = ArtTools::World(name, p);
    const float unit = static_cast<float>(ArtTools::kWorldPixel) / ArtTools::kPixelsPerUnit;
    for (Vector2 v : shape.collider) art.outline.push_back(v * unit);
    art.mass = rock.mass;
    art.force = rock.force;

    const int glowSize = static_cast<int>(std::ceil(shape.size * kGlowScale)) | 1;
    Picture glow(glowSize, glowSize);
    ArtTools::Glow(glow, glowSize * 0.5f, glowSize * 0.5f, glowSize * 0.5f,
                   GamePalette::Colour(look.glow, static_cast<uint8_t>(look.glowAlpha)), 4);
    art.glow = ArtTools::World(name + "Glow", glow);
    return art;
}

constexpr const char* kRockChips[AsteroidSet::kChips] = {
    "pixels\n.b.\nbBu\n.u.\n",
    "pixels\nBb\nbu\n",
    "pixels\n.tB.\nBbbu\n.uu.\n",
    "pixels\ngd\nGg\n.d\n",
};
constexpr const char* kIceChips[AsteroidSet::kChips] = {
    "pixels\n.I.\nIiC\n.C.\n",
    "pixels\nWi\niC\n",
    "pixels\n.WI.\nIiiC\n.Cc.\n",
    "pixels\nI.\niI\n.C\n",
};

}  // namespace

AsteroidSet AsteroidSet::Build() {
    AsteroidSet set;
    for (int i = 0; i < kShapes; ++i) {
        const Shape shape = MakeShape(kRocks[i]);
        for (int kind = 0; kind < kKinds; ++kind)
            set.asteroids[static_cast<size_t>(kind)][static_cast<size_t>(i)] = Paint(shape, kRocks[i], kind, i);
    }
    for (int i = 0; i < kChips; ++i) {
        const Picture rock = ArtTools::Inked(ArtTools::Map(kRockChips[i], "rockChip"), GamePalette::Colour('k'));
        set.rockChips[static_cast<size_t>(i)] = ArtTools::World("rockChip" + std::to_string(i), rock);
        const Picture ice = ArtTools::Inked(ArtTools::Map(kIceChips[i], "iceChip"), GamePalette::Colour('s'));
        set.iceChips[static_cast<size_t>(i)] = ArtTools::World("iceChip" + std::to_string(i), ice);
    }
    return set;
}

}  // namespace floemark
