// The flight's world: the rig with its two ships, tether, flames, ice and shield; the
// ice's percentage label; the templates of everything the spawners and the boosters
// create (asteroids of the three environments, chips, gems, fuel, the ice refill,
// planets, star tiles, the explosion, materialize particles and shield flashes); the
// space station; and the planets' palette. Pictures are drawn here by code with fixed
// seeds, so every build of the scene looks the same.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/GameArt.h"
#include "engine/art/PictureDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Picture.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "game/flight/BackgroundMovement.h"
#include "game/flight/BackgroundMovementStars.h"
#include "game/flight/BonusExplode.h"
#include "game/flight/BonusMaterialize.h"
#include "game/flight/BonusShield.h"
#include "game/flight/BonusShieldHit.h"
#include "game/flight/CameraShake.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/IceBehaviour.h"
#include "game/flight/IceFragment.h"
#include "game/flight/MeteorBehavior.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/graphics/MapGenerator.h"
#include "game/progression/Spaceship.h"
#include "scene/SceneParts.h"

namespace floemark {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Picture;
using engine::PictureDraw;
using engine::Pixel;
using engine::RandomEngine;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::SpriteRenderer;
using engine::Template;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using SpriteRef = std::shared_ptr<engine::Sprite>;

// ---- drawing orders ---------------------------------------------------------------------
// Layer -2 holds the stars, -1 the planets; everything that flies is on layer 0.
constexpr int kStarsLayer = -2;
constexpr int kPlanetsLayer = -1;
constexpr int kStationOrder = -20;
constexpr int kCollectibleOrder = 8;
constexpr int kAsteroidOrder = 10;
constexpr int kChipOrder = 12;
constexpr int kTetherOrder = 20;
constexpr int kShipOrder = 21;
constexpr int kIceOrder = 22;
constexpr int kShieldOrder = 23;
constexpr int kEffectOrder = 25;

// ---- the rig's layout, in world units -----------------------------------------------------
constexpr float kShipX = 1.0f;
constexpr float kIceRadius = 0.2f;      // the circle collider
constexpr float kIceOutline = 0.18f;    // the octagon's corners
constexpr float kShieldRadius = 0.36f;
constexpr float kShipRadius = 0.12f;

// ---- colours ------------------------------------------------------------------------------

Pixel Hex(uint32_t rgb, uint8_t a = 255) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb), a};
}

constexpr uint32_t kInk = 0x1a1c2c;

Template Prefab(std::string name, std::function<void(GameObject&)> build) { return {std::move(name), std::move(build), {}}; }

SpriteRef MakeSprite(Picture p, Vector2 pivot = {0.5f, 0.5f}, float ppu = 100) {
    return engine::Sprite::FromPicture(std::move(p), pivot, ppu);
}

float Unit(RandomEngine& rng, float a, float b) { return a + (b - a) * rng.Unit(); }

// ---- convex outlines ------------------------------------------------------------------------

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The convex hull, counter-clockwise (Andrew's monotone chain).
std::vector<Vector2> Hull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> h(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
        h[k++] = pts[i - 1];
    }
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

bool InsideConvex(const std::vector<Vector2>& hull, Vector2 p) {
    for (size_t i = 0; i < hull.size(); ++i)
        if (Cross(hull[i], hull[(i + 1) % hull.size()], p) < 0) return false;
    return hull.size() >= 3;
}

// A lumpy convex outline of up to eight corners around the origin, `radius` pixels out.
std::vector<Vector2> LumpyOutline(RandomEngine& rng, float radius, int corners) {
    std::vector<Vector2> pts;
    const float turn = Unit(rng, 0, 6.2831853f);
    for (int i = 0; i < corners; ++i) {
        float a = turn + 6.2831853f * (static_cast<float>(i) + Unit(rng, -0.2f, 0.2f)) / static_cast<float>(corners);
        float r = radius * Unit(rng, 0.78f, 1.0f);
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return Hull(pts);
}

// ---- pictures -------------------------------------------------------------------------------

struct RockLook {
    uint32_t base, shade, light, outline;
};

// A rock: the outline filled, lit from the upper right, a few craters, an inked edge.
// Returns the picture and the outline in world units around the picture's centre.
struct Rock {
    Picture picture;
    std::vector<Vector2> outline;
};

Rock MakeRock(RandomEngine& rng, float radiusPx, const RockLook& look) {
    const int size = static_cast<int>(std::ceil(radiusPx * 2)) + 4;
    const float c = static_cast<float>(size) / 2;
    std::vector<Vector2> hull = LumpyOutline(rng, radiusPx, 8);
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vector2 q{static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c};
            if (!InsideConvex(hull, q)) continue;
            const float lit = (q.x + q.y) / (radiusPx * 1.4f);  // -1 lower left .. 1 upper right
            Pixel px = lit > 0.45f ? Hex(look.light) : lit < -0.35f ? Hex(look.shade) : Hex(look.base);
            p.SetPixel(x, y, px);
        }
    const int craters = 1 + static_cast<int>(radiusPx / 8);
    for (int i = 0; i < craters; ++i) {
        const float a = Unit(rng, 0, 6.2831853f), d = Unit(rng, 0, radiusPx * 0.5f);
        const float r = Unit(rng, 1.0f, std::max(1.5f, radiusPx / 5));
        const float cx = c + d * std::cos(a), cy = c + d * std::sin(a);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                if (dx * dx + dy * dy <= r * r && p.GetPixel(x, y).a > 0) p.SetPixel(x, y, Hex(look.shade));
            }
    }
    PictureDraw::Outline(p, Hex(look.outline));
    Rock rock{std::move(p), {}};
    for (Vector2 v : hull) rock.outline.push_back(v / 100.0f);
    return rock;
}

// A soft round glow: full at the centre, fading to nothing at the rim.
Picture Glow(int radius, Pixel colour) {
    const int size = radius * 2;
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(radius);
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(radius);
            const float t = 1 - std::sqrt(dx * dx + dy * dy) / static_cast<float>(radius);
            if (t <= 0) continue;
            // Stepped, as pixel art fades.
            const float step = std::ceil(t * 4) / 4;
            Pixel px = colour;
            px.a = static_cast<uint8_t>(static_cast<float>(colour.a) * step);
            p.SetPixel(x, y, px);
        }
    return p;
}

// A ship seen from above, nose down (the rig flies down the screen), engine on top.
Picture ShipPicture(uint32_t hull, uint32_t trim) {
    Picture p(20, 24);
    const Pixel h = Hex(hull), t = Hex(trim), glass = Hex(0x41a6f6), dark = Hex(0x333c57);
    PictureDraw::FillRect(p, 7, 4, 6, 16, h);       // body
    PictureDraw::FillRect(p, 8, 2, 4, 2, h);        // nose
    PictureDraw::FillRect(p, 9, 1, 2, 1, h);
    PictureDraw::FillRect(p, 2, 10, 5, 6, t);       // wings
    PictureDraw::FillRect(p, 13, 10, 5, 6, t);
    PictureDraw::FillRect(p, 2, 16, 2, 3, dark);    // wing tips
    PictureDraw::FillRect(p, 16, 16, 2, 3, dark);
    PictureDraw::FillRect(p, 8, 6, 4, 4, glass);    // cockpit
    PictureDraw::FillRect(p, 8, 20, 4, 2, dark);    // engine
    PictureDraw::Outline(p, Hex(kInk));
    return p;
}

// The engine flame, from the nozzle (bottom row) upward.
Picture FlamePicture() {
    Picture p(6, 14);
    for (int y = 0; y < 14; ++y) {
        const float t = static_cast<float>(y) / 13;
        const int half = y < 10 ? 3 : 3 - (y - 9) / 2;
        Pixel c = t < 0.3f ? Hex(0xfff3a8) : t < 0.65f ? Hex(0xffcd75) : Hex(0xef7d57);
        PictureDraw::FillRect(p, 3 - half, y, half * 2, 1, c);
    }
    PictureDraw::FillRect(p, 2, 0, 2, 6, Hex(0xffffff));
    return p;
}

// The ice block: an octagon of pale blue with a bright upper edge and cracks.
Picture IcePicture() {
    const int size = 38;
    const float c = 19, r = kIceOutline * 100 + 1;
    std::vector<Vector2> oct;
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 8;
        oct.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vector2 q{static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c};
            if (!InsideConvex(oct, q)) continue;
            const float lit = (q.x + q.y) / (r * 1.4f);
            p.SetPixel(x, y, lit > 0.5f ? Hex(0xf4f4f4) : lit < -0.4f ? Hex(0x73c2e8) : Hex(0xaee2f5));
        }
    PictureDraw::Line(p, 12, 25, 18, 18, Hex(0xf4f4f4));
    PictureDraw::Line(p, 18, 18, 24, 14, Hex(0x73c2e8));
    PictureDraw::Line(p, 18, 18, 17, 10, Hex(0x73c2e8));
    PictureDraw::Outline(p, Hex(0x29366f));
    return p;
}

Picture BubblePicture() {
    const int r = static_cast<int>(kShieldRadius * 100);
    Picture p(r * 2, r * 2);
    PictureDraw::FillCircle(p, static_cast<float>(r), static_cast<float>(r), static_cast<float>(r), Hex(0x73eff7, 60));
    PictureDraw::StrokeCircle(p, static_cast<float>(r), static_cast<float>(r), static_cast<float>(r), Hex(0x73eff7, 230), 2);
    PictureDraw::FillRect(p, r + r / 3, r + r / 2, 4, 2, Hex(0xffffff, 200));
    return p;
}

// A bright arc on the lower rim of a bubble-sized picture: turned so that its up axis
// points at the centre, it sits where the asteroid struck.
Picture FlashPicture() {
    const int r = static_cast<int>(kShieldRadius * 100);
    Picture p(r * 2, r * 2);
    for (int y = 0; y < r * 2; ++y)
        for (int x = 0; x < r * 2; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(r);
            const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(r);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > static_cast<float>(r) || d < static_cast<float>(r) - 4 || dy > -static_cast<float>(r) * 0.55f) continue;
            p.SetPixel(x, y, d > static_cast<float>(r) - 2 ? Hex(0xffffff) : Hex(0x73eff7));
        }
    return p;
}

Picture ExplosionPicture() {
    Picture p(100, 100);
    PictureDraw::FillCircle(p, 50, 50, 50, Hex(0xef7d57, 70));
    PictureDraw::FillCircle(p, 50, 50, 38, Hex(0xffcd75, 90));
    PictureDraw::StrokeCircle(p, 50, 50, 50, Hex(0xffcd75, 220), 3);
    PictureDraw::StrokeCircle(p, 50, 50, 44, Hex(0xfff3a8, 150), 2);
    return p;
}

// A four-pointed glint.
Picture Sparkle(int size, Pixel colour) {
    Picture p(size, size);
    const int m = size / 2;
    PictureDraw::FillRect(p, m - 1, 0, 2, size, colour);
    PictureDraw::FillRect(p, 0, m - 1, size, 2, colour);
    PictureDraw::FillRect(p, m - 1, m - 1, 2, 2, Hex(0xffffff));
    return p;
}

Picture ShardPicture(RandomEngine& rng, uint32_t face, uint32_t edge) {
    const float r = Unit(rng, 3, 5);
    const int size = 12;
    std::vector<Vector2> hull = LumpyOutline(rng, r, 5);
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (InsideConvex(hull, {static_cast<float>(x) + 0.5f - 6, static_cast<float>(y) + 0.5f - 6}))
                p.SetPixel(x, y, Hex(face));
    PictureDraw::Outline(p, Hex(edge));
    return p;
}

Picture GemPicture(uint32_t face, uint32_t lightFace, uint32_t dark) {
    Picture p(14, 14);
    for (int y = 0; y < 14; ++y) {
        const int half = y < 9 ? y * 6 / 9 + 1 : (13 - y) * 6 / 4 + 1;
        for (int x = 7 - half; x < 7 + half; ++x) p.SetPixel(x, y, x < 7 ? Hex(dark) : Hex(face));
    }
    PictureDraw::FillRect(p, 7, 9, 3, 2, Hex(lightFace));
    PictureDraw::Outline(p, Hex(kInk));
    return p;
}

Picture FuelPicture() {
    Picture p(14, 18);
    PictureDraw::FillRect(p, 1, 1, 12, 14, Hex(0xb13e53));
    PictureDraw::FillRect(p, 1, 6, 12, 3, Hex(0xffcd75));
    PictureDraw::FillRect(p, 8, 15, 4, 2, Hex(0x566c86));
    PictureDraw::FillRect(p, 3, 11, 3, 3, Hex(0xef7d57));
    PictureDraw::Outline(p, Hex(kInk));
    return p;
}

Picture RefillPicture() {
    Picture p(16, 16);
    PictureDraw::FillRect(p, 1, 1, 14, 14, Hex(0xaee2f5));
    PictureDraw::FillRect(p, 1, 11, 14, 4, Hex(0xf4f4f4));
    PictureDraw::FillRect(p, 7, 3, 2, 8, Hex(0x38b764));
    PictureDraw::FillRect(p, 4, 6, 8, 2, Hex(0x38b764));
    PictureDraw::Outline(p, Hex(0x29366f));
    return p;
}

// A tile of the star field: 4 x 5.6 units, so that one tile covers the screen's height
// while its successor is on the way.
Picture StarsPicture(uint64_t seed) {
    RandomEngine rng(seed);
    Picture p(400, 560);
    const std::array<Pixel, 4> tints{Hex(0xf4f4f4), Hex(0xaee2f5), Hex(0xffcd75), Hex(0x94b0c2)};
    for (int i = 0; i < 260; ++i) {
        const int x = static_cast<int>(rng.Below(400)), y = static_cast<int>(rng.Below(560));
        Pixel c = tints[rng.Below(4)];
        c.a = static_cast<uint8_t>(120 + rng.Below(136));
        p.SetPixel(x, y, c);
        if (rng.Below(12) == 0) {
            PictureDraw::FillRect(p, x, y, 2, 2, c);
        } else if (rng.Below(40) == 0) {
            PictureDraw::Line(p, x - 2, y, x + 2, y, c);
            PictureDraw::Line(p, x, y - 2, x, y + 2, c);
        }
    }
    return p;
}

// The planets' colour schemes: one row per kind, seven bands from the lowest to the
// highest. Rows 0 and 1 are suns, 2 to 6 gas planets, the rest rocky worlds.
Picture PalettePicture() {
    static const uint32_t rows[21][7] = {
        {0xb13e53, 0xef7d57, 0xef7d57, 0xffcd75, 0xffcd75, 0xfff3a8, 0xffffff},  // 0 yellow sun
        {0x5d275d, 0xb13e53, 0xb13e53, 0xef7d57, 0xef7d57, 0xffcd75, 0xfff3a8},  // 1 red sun
        {0x8f563b, 0xb9865b, 0xd9a066, 0xeec39a, 0xd9a066, 0xb9865b, 0xeec39a},  // 2 sand giant
        {0x29366f, 0x3b5dc9, 0x41a6f6, 0x73eff7, 0x41a6f6, 0x3b5dc9, 0x73eff7},  // 3 blue giant
        {0x257179, 0x38b764, 0xa7f070, 0x38b764, 0x257179, 0xa7f070, 0x38b764},  // 4 green giant
        {0x5d275d, 0x8b4a8b, 0xb56db5, 0xd9a0d9, 0xb56db5, 0x8b4a8b, 0xd9a0d9},  // 5 violet giant
        {0x8f3b2e, 0xb13e53, 0xef7d57, 0xffcd75, 0xef7d57, 0xb13e53, 0xffcd75},  // 6 storm giant
        {0x29366f, 0x3b5dc9, 0x41a6f6, 0xeec39a, 0x38b764, 0x257179, 0xf4f4f4},  // 7 earth-like
        {0x3d2b1f, 0x5c3a21, 0x8f563b, 0xb9865b, 0xd9a066, 0xeec39a, 0xf4f4f4},  // 8 desert
        {0x333c57, 0x566c86, 0x94b0c2, 0xaee2f5, 0xd0eff7, 0xf4f4f4, 0xffffff},  // 9 frozen
        {0x1a1c2c, 0x333c57, 0x566c86, 0x7a8a9e, 0x94b0c2, 0xb8c8d8, 0xdde6ee},  // 10 grey moon
        {0x3b1f1f, 0x5d275d, 0xb13e53, 0xef7d57, 0x5d275d, 0x3b1f1f, 0xffcd75},  // 11 lava world
        {0x257179, 0x38b764, 0x38b764, 0xa7f070, 0x8f563b, 0xb9865b, 0xf4f4f4},  // 12 jungle
        {0x29366f, 0x29366f, 0x3b5dc9, 0x41a6f6, 0x73eff7, 0xaee2f5, 0xf4f4f4},  // 13 ocean
        {0x5c2e1a, 0x8f3b2e, 0xb9583a, 0xd97a4a, 0xe8a070, 0xeec39a, 0xf4e0c8},  // 14 rust
        {0x2b2b45, 0x45456b, 0x6b6b99, 0x9999c2, 0xc2c2e0, 0xe0e0f4, 0xffffff},  // 15 lilac ice
        {0x1f3b2b, 0x2e5c3f, 0x3f8055, 0x55a06b, 0x80c28f, 0xb0e0b8, 0xe0f4e4},  // 16 moss
        {0x3b2b1f, 0x5c4a2e, 0x80703f, 0xa09455, 0xc2b880, 0xe0d8b0, 0xf4f0e0},  // 17 olive
        {0x1a1c2c, 0x29366f, 0x5d275d, 0xb13e53, 0x3b5dc9, 0x73eff7, 0xf4f4f4},  // 18 strange
        {0x4a2e1a, 0x6b4a2e, 0x8f6b3f, 0xb08f55, 0xd0b080, 0x94b0c2, 0xf4f4f4},  // 19 canyon
        {0x1a2c2c, 0x257179, 0x3f9e9e, 0x73c2c2, 0xa0e0e0, 0xd0f4f4, 0xffffff},  // 20 teal
    };
    Picture p(7, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 7; ++x) p.SetPixel(x, y, Hex(rows[y][x]));
    return p;
}

// ---- building blocks ----------------------------------------------------------------------

SpriteRenderer& AddSprite(GameObject& o, SpriteRef sprite, int order, int layer = 0) {
    auto& r = o.AddComponent<SpriteRenderer>(std::move(sprite));
    r.SetSortingOrder(order);
    r.SetSortingLayer(layer);
    return r;
}

Rigidbody2D& AddBody(GameObject& o, RigidbodyType2D type, float mass) {
    auto& b = o.AddComponent<Rigidbody2D>();
    b.SetBodyType(type);
    b.SetMass(mass);
    return b;
}

// A pickup: a trigger on a moving body (a trigger meets only what a dynamic body carries,
// and the ice is kinematic), drifting up with the flight.
Template PickupTemplate(std::string name, std::string tag, SpriteRef sprite, SpriteRef decoration) {
    return Prefab(name, [=](GameObject& o) {
                o.SetTag(tag);
                AddSprite(o, sprite, kCollectibleOrder);
                AddBody(o, RigidbodyType2D::Dynamic, 1).SetFreezeRotation(true);
                auto& c = o.AddComponent<engine::CircleCollider2D>();
                c.SetRadius(0.08f);
                c.SetTrigger(true);
                o.AddComponent<CollectiblesMovement>().useCollectedEffect = true;
                if (decoration) {
                    auto& d = o.scene().CreateObject("Decoration", &o.transform());
                    d.transform().SetLocalPosition({0.05f, 0.05f, 0});
                    AddSprite(d, decoration, kCollectibleOrder + 1);
                }
            });
}

Template ChipTemplate(std::string name, SpriteRef sprite) {
    return Prefab(name, [=](GameObject& o) {
                o.SetTag("IceFragment");
                AddSprite(o, sprite, kChipOrder);
                AddBody(o, RigidbodyType2D::Dynamic, 1);
                o.AddComponent<engine::CircleCollider2D>().SetRadius(0.04f);
                o.AddComponent<IceFragment>();
            });
}

// The three environments' asteroid looks, and the sizes, masses and launch strengths of
// the fifteen templates (the wave types use 0-4 small, 6-9 middling and 11-14 big).
struct AsteroidPlan {
    float radiusPx, mass, force;
};
constexpr std::array<AsteroidPlan, 15> kAsteroidPlans{{
    {8, 3, 40},   {9, 5, 38},   {10, 6, 36},  {11, 8, 35},  {12, 10, 34},  {13, 12, 33},  // small
    {15, 18, 31}, {17, 26, 29}, {19, 34, 27}, {21, 42, 26}, {23, 50, 25},                 // middling
    {26, 62, 23}, {29, 75, 22}, {32, 88, 21}, {36, 105, 20},                              // big
}};

struct Environment {
    const char* name;
    RockLook look;
    Pixel light;
    uint64_t seed;
};

std::vector<Template> AsteroidTemplates(const Environment& env) {
    std::vector<Template> out;
    RandomEngine rng(env.seed);
    for (size_t i = 0; i < kAsteroidPlans.size(); ++i) {
        const AsteroidPlan plan = kAsteroidPlans[i];
        Rock rock = MakeRock(rng, plan.radiusPx, env.look);
        SpriteRef sprite = MakeSprite(std::move(rock.picture));
        const int glowRadius = std::max(3, static_cast<int>(plan.radiusPx * 0.55f));
        SpriteRef light = MakeSprite(Glow(glowRadius, env.light));
        const float lightOffset = plan.radiusPx * 0.3f / 100;
        std::vector<Vector2> outline = std::move(rock.outline);
        out.push_back(Prefab(std::string(env.name) + std::to_string(i), [=](GameObject& o) {
                           o.SetTag("Asteroid");
                           AddSprite(o, sprite, kAsteroidOrder);
                           AddBody(o, RigidbodyType2D::Dynamic, plan.mass);
                           auto& poly = o.AddComponent<engine::PolygonCollider2D>();
                           poly.SetPoints(outline);
                           poly.SetBounciness(0.5f);
                           auto& meteor = o.AddComponent<MeteorBehavior>();
                           meteor.force = plan.force;
                           // The light stays on the upper right however the rock turns.
                           auto& l = o.scene().CreateObject("Light", &o.transform());
                           l.transform().SetLocalPosition({lightOffset, lightOffset, 0});
                           AddSprite(l, light, kAsteroidOrder + 1);
                           meteor.lightObject = &l.transform();
                       }));
    }
    return out;
}

}  // namespace

void BuildFlightWorld(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    Manager& manager = *parts.manager;

    // ---- the camera shakes on hits ----
    if (GameObject* camera = scene.Find("Main Camera")) camera->AddComponent<CameraShake>();

    // ---- the planets' palette ----
    if (auto* generator = parts.game ? parts.game->GetComponent<MapGenerator>() : nullptr)
        generator->pallete = PalettePicture();

    // ---- parents of what the spawners and the hits create ----
    auto parent = [&scene](const char* name) { return &scene.CreateObject(name).transform(); };
    Transform* stars = parent("StarField");
    Transform* planets = parent("Planets");
    Transform* asteroidsParent = parent("Asteroids");
    Transform* collectibles = parent("Collectibles");
    Transform* fragments = parent("IceFragmentsParent");
    manager.planetParent = planets;
    manager.asteroidParent = asteroidsParent;
    manager.collectiblesParent = collectibles;

    // ---- the space station the rig leaves from and docks at ----
    auto& station = scene.CreateObject("SpaceStation");
    // The catalogue's station is taller than the view, so the take-off leaves it out of
    // sight above and the docking brings it in from out of sight below.
    const Art& stationArt = GameArt::Get().Station();
    AddSprite(station, MakeSprite(stationArt.picture, stationArt.pivot), kStationOrder);
    manager.spacestation = &station;

    // ---- the star field ----
    std::vector<SpriteRef> starPictures;
    for (uint64_t seed : {11u, 12u, 13u}) starPictures.push_back(MakeSprite(StarsPicture(seed)));
    Template starTile = Prefab("Stars", [](GameObject& o) {
                          AddSprite(o, nullptr, 0, kStarsLayer);
                          o.AddComponent<BackgroundMovementStars>();
                      });
    {
        GameObject& first = scene.Instantiate(starTile, stars, {0, 0, 0}, 0);
        first.SetName("Stars");
        auto& s = *first.GetComponent<BackgroundMovementStars>();
        s.speed = 0.02f;
        s.parent = stars;
        s.stars = starPictures;
        s.startSpawnID = 0;
        s.tile = starTile;
    }

    // ---- the planet template: the painted disc cut round by its mask, with shadow and light ----
    {
        Picture maskDisc(100, 100);
        PictureDraw::FillCircle(maskDisc, 50, 50, 50, Hex(0xffffff));
        SpriteRef mask = MakeSprite(std::move(maskDisc), {0.5f, 0.5f}, 20);  // 5 units across
        Picture shadowDisc(50, 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) {
                const float dx = static_cast<float>(x) - 24.5f, dy = static_cast<float>(y) - 24.5f;
                // Night on the lower left.
                const float lit = (dx + dy) / 35;
                if (dx * dx + dy * dy <= 25 * 25 && lit < 0.1f)
                    shadowDisc.SetPixel(x, y, Hex(kInk, static_cast<uint8_t>(lit < -0.5f ? 190 : lit < -0.2f ? 130 : 70)));
            }
        SpriteRef shadow = MakeSprite(std::move(shadowDisc), {0.5f, 0.5f}, 20);  // 2.5 units across
        SpriteRef light = MakeSprite(Glow(12, Hex(0xffffff, 110)), {0.5f, 0.5f}, 20);
        manager.planet = Prefab("Planet", [=](GameObject& o) {
                              o.SetTag("Planet");
                              o.AddComponent<BackgroundMovement>();
                              auto& group = o.AddComponent<engine::SortingGroup>();
                              group.SetSortingLayer(kPlanetsLayer);
                              auto part = [&o](const char* name) -> GameObject& {
                                  return o.scene().CreateObject(name, &o.transform());
                              };
                              GameObject& render = part("Render");
                              AddSprite(render, nullptr, 0).SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
                              GameObject& maskPart = part("Mask");
                              maskPart.AddComponent<engine::SpriteMask>(mask);
                              GameObject& shadowPart = part("Shadow");
                              AddSprite(shadowPart, shadow, 1).SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
                              GameObject& lightPart = part("Light");
                              AddSprite(lightPart, light, 2).SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
                              auto& childs = o.AddComponent<PlanetCollectChilds>();
                              childs.textureRender = &render;
                              childs.textureMask = &maskPart;
                              childs.textureShadow = &shadowPart;
                              childs.textureLight = &lightPart;
                          });
    }

    // ---- asteroids of the three environments, index for index ----
    const Environment normal{"Asteroid", {0x8f7a6b, 0x5c4a3f, 0xb8a597, 0x2b211c}, Hex(0xf4f4f4, 70), 101};
    const Environment magma{"AsteroidMagma", {0x8f3b2e, 0x4a1f1a, 0xef7d57, 0x2b0f0c}, Hex(0xffcd75, 110), 202};
    const Environment cold{"AsteroidIce", {0x7a9ab5, 0x4a6a8a, 0xc2e0f4, 0x1f2b3f}, Hex(0xaee2f5, 110), 303};
    manager.asteroids = AsteroidTemplates(normal);
    manager.asteroidsMagma = AsteroidTemplates(magma);
    manager.asteroidsIce = AsteroidTemplates(cold);

    // ---- chips of ice and of rock ----
    std::vector<Template> iceChips, rockChips;
    {
        RandomEngine rng(404);
        for (int i = 0; i < 3; ++i) {
            iceChips.push_back(ChipTemplate("IceChip" + std::to_string(i), MakeSprite(ShardPicture(rng, 0xaee2f5, 0x29366f))));
            rockChips.push_back(ChipTemplate("RockChip" + std::to_string(i), MakeSprite(ShardPicture(rng, 0x8f7a6b, 0x2b211c))));
        }
    }

    // ---- gems, fuel and the ice refill ----
    SpriteRef glint = MakeSprite(Sparkle(6, Hex(0xfff3a8)));
    manager.reqCollectible = {
        PickupTemplate("GemBlue", "GemBlue", MakeSprite(GemPicture(0x41a6f6, 0xaee2f5, 0x3b5dc9)), glint),
        PickupTemplate("GemRed", "GemRed", MakeSprite(GemPicture(0xef4f5f, 0xffb0b0, 0xb13e53)), glint),
        PickupTemplate("GemGreen", "GemGreen", MakeSprite(GemPicture(0x38b764, 0xa7f070, 0x257179)), glint),
        PickupTemplate("IceRefill", "AddIce", MakeSprite(RefillPicture()), nullptr),
    };
    manager.fuelPrefab = PickupTemplate("Fuel", "Fuel", MakeSprite(FuelPicture()), nullptr);

    // ---- booster effects ----
    Template explosion = Prefab("Explosion", [=](GameObject& o) {
                           AddSprite(o, MakeSprite(ExplosionPicture()), kEffectOrder);
                           AddBody(o, RigidbodyType2D::Kinematic, 1);
                           o.AddComponent<engine::CircleCollider2D>().SetRadius(0.5f);
                           o.AddComponent<BonusExplode>().AsteroidFragment = rockChips;
                       });
    SpriteRef particleLook = MakeSprite(Sparkle(8, Hex(0xaee2f5)));
    Template particle = Prefab("Materialize", [=](GameObject& o) {
                          AddSprite(o, particleLook, kEffectOrder + 1).SetColor(Color::White().WithAlpha(0));
                          o.AddComponent<BonusMaterialize>();
                      });
    SpriteRef flash = MakeSprite(FlashPicture());
    Template shieldHit = Prefab("ShieldHit", [=](GameObject& o) {
                           o.SetTag("ShieldHit");
                           AddSprite(o, flash, kShieldOrder + 1).SetColor(Color::White().WithAlpha(0));
                           o.AddComponent<BonusShieldHit>();
                       });

    // ---- the rig, at the scene's origin ----
    auto& rig = scene.CreateObject("Spaceships");
    auto& controller = rig.AddComponent<SpaceshipController>();
    auto& tether = rig.AddComponent<engine::LineRenderer>();
    tether.SetWidth(0.025f);
    tether.SetColor(Color::Bytes(0x94, 0xb0, 0xc2));
    tether.SetSortingOrder(kTetherOrder);
    controller.shipLineRenderer = &tether;
    manager.spaceship = &rig;

    std::vector<SpriteRef> shipLooks;
    for (auto [hull, trim] : std::array<std::pair<uint32_t, uint32_t>, 5>{
             {{0xf4f4f4, 0xb13e53}, {0xf4f4f4, 0x3b5dc9}, {0xffcd75, 0x38b764}, {0x94b0c2, 0x5d275d}, {0x333c57, 0xef7d57}}})
        shipLooks.push_back(MakeSprite(ShipPicture(hull, trim)));
    SpriteRef flame = MakeSprite(FlamePicture(), {0.5f, 0});
    std::vector<engine::Ref<SpriteRenderer>> shipRenderers;
    auto ship = [&](const char* name, const char* followName, float x, engine::Ref<Transform>& shipField,
                    engine::Ref<Transform>& followField) {
        auto& s = scene.CreateObject(name, &rig.transform());
        s.SetTag("Spaceship");
        s.transform().SetLocalPosition({x, 0, 0});
        auto& look = AddSprite(s, shipLooks[0], kShipOrder);
        look.SetFlipX(x > 0);
        shipRenderers.emplace_back(&look);
        AddBody(s, RigidbodyType2D::Kinematic, 10);
        s.AddComponent<engine::CircleCollider2D>().SetRadius(kShipRadius);
        auto& f = scene.CreateObject("Flame", &s.transform());
        f.transform().SetLocalPosition({0, 0.1f, 0});
        AddSprite(f, flame, kShipOrder - 1);
        controller.shipEngines.emplace_back(&f);
        shipField = &s.transform();
        auto& follow = scene.CreateObject(followName, &rig.transform());
        follow.transform().SetLocalPosition({x, 0, 0});
        followField = &follow.transform();
    };
    ship("ShipLeft", "ShipFollowLeft", -kShipX, controller.shipLeft, controller.shipFollowLeft);
    ship("ShipRight", "ShipFollowRight", kShipX, controller.shipRight, controller.shipFollowRight);
    if (Spaceship* ships = parts.spaceship) {
        ships->spaceship = shipRenderers;
        if (ships->spaceshipsSprites.empty()) ships->spaceshipsSprites = shipLooks;
    }

    // The ice: a kinematic body the rig places every frame, an octagon and a circle.
    auto& iceObject = scene.CreateObject("Ice", &rig.transform());
    iceObject.SetTag("Ice");
    AddSprite(iceObject, MakeSprite(IcePicture()), kIceOrder);
    AddBody(iceObject, RigidbodyType2D::Kinematic, 100);
    iceObject.AddComponent<engine::CircleCollider2D>().SetRadius(kIceRadius);
    {
        std::vector<Vector2> octagon;
        for (int i = 0; i < 8; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 8;
            octagon.push_back({kIceOutline * std::cos(a), kIceOutline * std::sin(a)});
        }
        iceObject.AddComponent<engine::PolygonCollider2D>().SetPoints(octagon);
    }
    auto& ice = iceObject.AddComponent<IceBehaviour>();
    ice.SpawnedIceFragments = fragments;
    ice.IceFragment = iceChips;
    ice.AsteroidFragment = rockChips;
    ice.textIceColor = Color::Bytes(0xd0, 0xef, 0xf7);
    controller.ice = &iceObject.transform();

    // The percentage label, on a canvas of its own just over the world.
    engine::Canvas& labelCanvas = engine::Ui::CreateCanvas(scene, "CanvasIce", 1);
    engine::Text& label = engine::Ui::CreateText(labelCanvas.transform(), "TextIceLeft", "100%", 8, {40, 12});
    label.SetColor(ice.textIceColor.WithAlpha(0));
    ice.textIceLeft = &label;

    // The shield bubble: a kinematic circle that keeps asteroids off the ice.
    auto& shield = scene.CreateObject("Shield", &rig.transform());
    AddSprite(shield, MakeSprite(BubblePicture()), kShieldOrder);
    AddBody(shield, RigidbodyType2D::Kinematic, 1);
    shield.AddComponent<engine::CircleCollider2D>().SetRadius(kShieldRadius);
    shield.AddComponent<BonusShield>().ShieldHitPrefab = shieldHit;
    controller.shield = &shield;

    controller.explode = explosion;
    controller.materialize = particle;
    RandomEngine shardSeed(505);
    controller.materializeImages = {particleLook, MakeSprite(Sparkle(6, Hex(0xf4f4f4))),
                                    MakeSprite(ShardPicture(shardSeed, 0xd0eff7, 0x73c2e8))};

    parts.rig = &controller;
    parts.ice = &ice;
}

}  // namespace floemark
