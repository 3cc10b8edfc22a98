// The flight's world: the rig with its two ships, tether, flames, ice and shield; the
// ice's percentage label; the templates of everything the spawners and the boosters
// create (asteroids of the three environments, chips, gems, fuel, the ice refill,
// planets, star tiles, the explosion, materialize particles and shield flashes); the
// space station; and the planets' palette. The pictures come from the art catalogue.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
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
#include "game/ui/DrawOrder.h"
#include "game/ui/Settings.h"
#include "scene/SceneParts.h"
#include "scene/WindowKit.h"

namespace floemark {

namespace {

using engine::Color;
using engine::GameObject;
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

// The haze a planet is seen through: the night's navy over two thirds of its light.
constexpr Color kPlanetHaze = Color::Bytes(0x1a, 0x1f, 0x3d, 0xa0);

// ---- the rig's layout, in world units -----------------------------------------------------
// The tether runs between the ships' inner wing tips: each ship is drawn outside its end of
// the tether, so the ice, which keeps a share of the tether from either end, never slides
// onto a ship or its flames, at any tilt. Ships and tether fit across a 9:20 phone, and
// the ships' middles sit over the station's docking pads.
constexpr float kShipX = 0.78f;     // the tether's ends
constexpr float kShipScale = 0.8f;  // the ships as drawn on the rig, of their pictures' size
constexpr float kShipRadius = 0.14f;

// The catalogue's pictures as sprites, each made once and sharing the catalogue's pixels:
// the catalogue lives as long as the program, and so do the textures made from it.
SpriteRef SpriteOf(const Art& art) {
    static std::unordered_map<const Art*, SpriteRef> made;
    SpriteRef& sprite = made[&art];
    if (!sprite) sprite = engine::Sprite::FromShared(GameArt::SharedPicture(art), art.pivot, art.pixelsPerUnit);
    return sprite;
}

Template Prefab(std::string name, std::function<void(GameObject&)> build) {
    return {std::move(name), std::move(build), {}};
}

// The largest circle that sits inside a picture, in world units.
float InnerRadius(const Art& art) {
    return static_cast<float>(std::min(art.picture.width(), art.picture.height())) / 2 / art.pixelsPerUnit;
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
Template PickupTemplate(const std::string& name, const std::string& tag, const Art& look, const Art* decoration,
                        const std::function<void(GameObject&)>& extra = {}) {
    SpriteRef sprite = SpriteOf(look);
    SpriteRef glint = decoration ? SpriteOf(*decoration) : nullptr;
    const float radius = InnerRadius(look);
    return Prefab(name, [=](GameObject& o) {
        o.SetTag(tag);
        AddSprite(o, sprite, kCollectibleOrder);
        AddBody(o, RigidbodyType2D::Dynamic, 1).SetFreezeRotation(true);
        auto& c = o.AddComponent<engine::CircleCollider2D>();
        c.SetRadius(radius);
        c.SetTrigger(true);
        o.AddComponent<CollectiblesMovement>().useCollectedEffect = true;
        if (glint) {
            // Up and to the right of the gem.
            auto& d = o.scene().CreateObject("Decoration", &o.transform());
            d.transform().SetLocalPosition({radius * 0.7f, radius * 0.7f, 0});
            AddSprite(d, glint, kCollectibleOrder + 1);
        }
        if (extra) extra(o);
    });
}

Template GemTemplate(const char* tag, GemColour colour) {
    const GameArt& art = GameArt::Get();
    SpriteRef normal = SpriteOf(art.Gem(colour, false)), clear = SpriteOf(art.Gem(colour, true));
    return PickupTemplate(tag, tag, art.Gem(colour, false), &art.GemSparkle(), [=](GameObject& o) {
        // The colour-blind switch swaps it for a shape that tells its colour.
        auto& marker = o.AddComponent<RequirementColorblind>();
        marker.isBlue = colour == GemColour::Blue;
        marker.isRed = colour == GemColour::Red;
        marker.isGreen = colour == GemColour::Green;
        marker.sprite_blue_normal = marker.sprite_red_normal = marker.sprite_green_normal = normal;
        marker.sprite_blue_colorblind = marker.sprite_red_colorblind = marker.sprite_green_colorblind = clear;
    });
}

Template ChipTemplate(const std::string& name, const Art& look) {
    SpriteRef sprite = SpriteOf(look);
    const float radius = InnerRadius(look);
    return Prefab(name, [=](GameObject& o) {
        o.SetTag("IceFragment");
        AddSprite(o, sprite, kChipOrder);
        AddBody(o, RigidbodyType2D::Dynamic, 1);
        o.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        o.AddComponent<IceFragment>();
    });
}

// The fifteen rocks of one environment, index for index the same rock in every list (the
// waves use 0-4 small, 6-9 middling and 11-14 big ones).
std::vector<Template> AsteroidTemplates(const char* name, AsteroidKind kind) {
    std::vector<Template> out;
    const GameArt& art = GameArt::Get();
    for (int i = 0; i < art.AsteroidCount(); ++i) {
        const AsteroidArt& rock = art.Asteroid(kind, i);
        SpriteRef sprite = SpriteOf(rock.picture), halo = SpriteOf(rock.glow);
        const std::vector<Vector2> outline = rock.outline;
        const float mass = rock.mass, force = rock.force;
        out.push_back(Prefab(std::string(name) + std::to_string(i), [=](GameObject& o) {
            o.SetTag("Asteroid");
            AddSprite(o, sprite, kAsteroidOrder);
            AddBody(o, RigidbodyType2D::Dynamic, mass);
            auto& poly = o.AddComponent<engine::PolygonCollider2D>();
            poly.SetPoints(outline);
            poly.SetBounciness(0.5f);
            o.AddComponent<MeteorBehavior>().force = force;
            // The halo travels with the rock without turning with it.
            auto& light = o.scene().CreateObject("Light", &o.transform());
            AddSprite(light, halo, kAsteroidOrder - 1);
            o.GetComponent<MeteorBehavior>()->lightObject = &light.transform();
        }));
    }
    return out;
}

// A ship's picture hung from its inner wing tip: the pivot on the middle of the picture's
// right edge, so that the left ship lies left of its object and the right ship, drawn
// mirrored about the pivot, right of it.
SpriteRef TetheredShip(int index) {
    static std::array<SpriteRef, GameArt::kShips> made;
    SpriteRef& sprite = made[static_cast<size_t>(index)];
    if (!sprite) {
        const Art& art = GameArt::Get().Ship(index);
        sprite = engine::Sprite::FromPicture(art.picture, {1, 0.5f}, art.pixelsPerUnit);
    }
    return sprite;
}

// Lays one ship of the rig out on its end of the tether: the picture of the ship now
// chosen outside the end, its flames on that ship's nozzles, its circle on its middle.
// A ship chosen in the menu between two flights takes its place the same way.
class ShipOnTether : public engine::Component {
public:
    engine::Ref<SpriteRenderer> look;
    std::vector<engine::Ref<GameObject>> flames;  // as many as the ship with the most nozzles
    engine::Ref<engine::CircleCollider2D> circle;
    float side = -1;  // -1 the left ship, 1 the right one

    void Update() override {
        if (Spaceship::selected != shown_) Lay(std::clamp(Spaceship::selected, 0, GameArt::kShips - 1));
    }

    void Lay(int ship) {
        shown_ = ship;
        const float half = GameArt::Get().Ship(ship).size().x / 2;
        if (look) {
            look->SetSprite(TetheredShip(ship));
            look->SetFlipX(side > 0);
        }
        const std::vector<Vector2>& nozzles = GameArt::Get().ShipNozzles(ship);
        for (size_t i = 0; i < flames.size(); ++i) {
            if (!flames[i]) continue;
            flames[i]->SetActive(i < nozzles.size());
            if (i < nozzles.size())
                flames[i]->transform().SetLocalPosition({side * (half - nozzles[i].x), nozzles[i].y, 0});
        }
        if (circle) circle->SetOffset({side * half, 0});
    }

private:
    int shown_ = -1;
};

}  // namespace

void BuildFlightWorld(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    Manager& manager = *parts.manager;
    const GameArt& art = GameArt::Get();

    // ---- the camera shakes on hits ----
    if (GameObject* camera = scene.Find("Main Camera")) camera->AddComponent<CameraShake>();

    // ---- the planets' palette ----
    if (auto* generator = parts.game ? parts.game->GetComponent<MapGenerator>() : nullptr)
        generator->palette = art.PlanetPalette().picture;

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

    // ---- the space station the rig leaves from and docks at, docked at the origin ----
    auto& station = scene.CreateObject("SpaceStation");
    AddSprite(station, SpriteOf(art.Station()), kStationOrder);
    manager.spacestation = &station;

    // ---- the star field: one tile in the middle, the rest it lays itself ----
    // A tile shows 4.8 units of sky and the next is laid 4.8 below it, plus the step's
    // motion (0.24 at the top speed of 8). Stretched to 6 units, more than the view's 5.4
    // and a step on either side, one tile covers the screen while the next comes up.
    std::vector<SpriteRef> starPictures;
    starPictures.reserve(static_cast<size_t>(std::max(0, art.StarTileCount())));
    for (int i = 0; i < art.StarTileCount(); ++i) starPictures.push_back(SpriteOf(art.StarTile(i)));
    const float stretch = 6.0f / art.StarTile(0).size().y;
    Template starTile = Prefab("Stars", [stretch](GameObject& o) {
        o.transform().SetLocalScale({1, stretch, 1});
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
        SpriteRef mask = SpriteOf(art.PlanetMask()), shadow = SpriteOf(art.PlanetShadow()),
                  light = SpriteOf(art.PlanetLight());
        manager.planet = Prefab("Planet", [=](GameObject& o) {
            o.SetTag("Planet");
            o.AddComponent<BackgroundMovement>();
            o.AddComponent<engine::SortingGroup>().SetSortingLayer(kPlanetsLayer);
            auto part = [&o](const char* name) -> GameObject& { return o.scene().CreateObject(name, &o.transform()); };
            const auto inside = engine::SpriteMaskInteraction::VisibleInsideMask;
            GameObject& render = part("Render");
            AddSprite(render, nullptr, 0).SetMaskInteraction(inside);
            GameObject& maskPart = part("Mask");
            maskPart.AddComponent<engine::SpriteMask>(mask);
            GameObject& shadowPart = part("Shadow");
            AddSprite(shadowPart, shadow, 1).SetMaskInteraction(inside);
            GameObject& lightPart = part("Light");
            AddSprite(lightPart, light, 2).SetMaskInteraction(inside);
            // Far away: seen through a night-blue haze, dim and soft beside the rig and the
            // rocks, so it reads as the sky's and not as something to dodge. It takes the
            // mask's size with it.
            GameObject& haze = o.scene().CreateObject("Haze", &maskPart.transform());
            AddSprite(haze, mask, 3).SetColor(kPlanetHaze);
            auto& childs = o.AddComponent<PlanetCollectChilds>();
            childs.textureRender = &render;
            childs.textureMask = &maskPart;
            childs.textureShadow = &shadowPart;
            childs.textureLight = &lightPart;
        });
    }

    // ---- asteroids of the three environments, index for index ----
    manager.asteroids = AsteroidTemplates("Asteroid", AsteroidKind::Plain);
    manager.asteroidsMagma = AsteroidTemplates("AsteroidMagma", AsteroidKind::Magma);
    manager.asteroidsIce = AsteroidTemplates("AsteroidIce", AsteroidKind::Ice);

    // ---- chips of ice and of rock ----
    std::vector<Template> iceChips, rockChips;
    for (int i = 0; i < art.ChipCount(); ++i) {
        iceChips.push_back(ChipTemplate("IceChip" + std::to_string(i), art.IceChip(i)));
        rockChips.push_back(ChipTemplate("RockChip" + std::to_string(i), art.RockChip(i)));
    }

    // ---- gems, fuel and the ice refill ----
    manager.reqCollectible = {GemTemplate("GemBlue", GemColour::Blue), GemTemplate("GemRed", GemColour::Red),
                              GemTemplate("GemGreen", GemColour::Green),
                              PickupTemplate("IceRefill", "AddIce", art.IceRefill(), nullptr)};
    manager.fuelPrefab = PickupTemplate("Fuel", "Fuel", art.FuelCanister(), nullptr);

    // ---- booster effects ----
    SpriteRef blast = SpriteOf(art.Explosion());
    const float blastRadius = art.ExplosionRadius();
    Template explosion = Prefab("Explosion", [=](GameObject& o) {
        AddSprite(o, blast, kEffectOrder);
        AddBody(o, RigidbodyType2D::Kinematic, 1);
        o.AddComponent<engine::CircleCollider2D>().SetRadius(blastRadius);
        o.AddComponent<BonusExplode>().AsteroidFragment = rockChips;
    });
    std::vector<SpriteRef> particleLooks;
    particleLooks.reserve(static_cast<size_t>(std::max(0, art.MaterializeCount())));
    for (int i = 0; i < art.MaterializeCount(); ++i) particleLooks.push_back(SpriteOf(art.Materialize(i)));
    Template particle = Prefab("Materialize", [first = particleLooks[0]](GameObject& o) {
        AddSprite(o, first, kEffectOrder + 1).SetColor(Color::White().WithAlpha(0));
        o.AddComponent<BonusMaterialize>();
    });
    SpriteRef flash = SpriteOf(art.ShieldHit());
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

    // The ships fly nose down; their flames sit on the nozzles of the ship now chosen.
    std::vector<SpriteRef> shipLooks;
    shipLooks.reserve(GameArt::kShips);
    size_t mostNozzles = 0;
    for (int i = 0; i < GameArt::kShips; ++i) {
        shipLooks.push_back(TetheredShip(i));
        mostNozzles = std::max(mostNozzles, art.ShipNozzles(i).size());
    }
    const int chosen = std::clamp(Spaceship::selected, 0, GameArt::kShips - 1);
    SpriteRef flame = SpriteOf(art.EngineFlame());
    std::vector<engine::Ref<SpriteRenderer>> shipRenderers;
    auto ship = [&](const char* name, const char* followName, float x, engine::Ref<Transform>& shipField,
                    engine::Ref<Transform>& followField) {
        auto& s = scene.CreateObject(name, &rig.transform());
        s.SetTag("Spaceship");
        s.transform().SetLocalPosition({x, 0, 0});
        s.transform().SetLocalScale({kShipScale, kShipScale, 1});
        auto& look = AddSprite(s, shipLooks[static_cast<size_t>(chosen)], kShipOrder);
        shipRenderers.emplace_back(&look);
        AddBody(s, RigidbodyType2D::Kinematic, 10);
        auto& circle = s.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(kShipRadius / kShipScale);
        std::vector<engine::Ref<GameObject>> flames;
        for (size_t i = 0; i < mostNozzles; ++i) {
            auto& f = scene.CreateObject("Flame", &s.transform());
            AddSprite(f, flame, kShipOrder - 1);
            controller.shipEngines.emplace_back(&f);
            flames.emplace_back(&f);
        }
        auto& place = s.AddComponent<ShipOnTether>();
        place.look = &look;
        place.flames = std::move(flames);
        place.circle = &circle;
        place.side = x > 0 ? 1.0f : -1.0f;
        place.Lay(chosen);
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

    // The ice: a kinematic body the rig places every frame; an octagon inside a circle,
    // so that a rock coming at it meets the circle first.
    const float iceRadius = art.IceRadius();
    auto& iceObject = scene.CreateObject("Ice", &rig.transform());
    iceObject.SetTag("Ice");
    AddSprite(iceObject, SpriteOf(art.Ice()), kIceOrder);
    AddBody(iceObject, RigidbodyType2D::Kinematic, 100);
    iceObject.AddComponent<engine::CircleCollider2D>().SetRadius(iceRadius);
    {
        std::vector<Vector2> octagon;
        for (int i = 0; i < 8; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 8;
            octagon.push_back({iceRadius * 0.9f * std::cos(a), iceRadius * 0.9f * std::sin(a)});
        }
        iceObject.AddComponent<engine::PolygonCollider2D>().SetPoints(octagon);
    }
    auto& ice = iceObject.AddComponent<IceBehaviour>();
    ice.SpawnedIceFragments = fragments;
    ice.IceFragment = iceChips;
    ice.AsteroidFragment = rockChips;
    ice.textIceColor = Color::Bytes(0xd0, 0xef, 0xf7);
    controller.ice = &iceObject.transform();

    // The percentage label, on a canvas of its own just over the world: above the block
    // (its place is the label's lower edge, a little higher), on a plate that fades with it,
    // so it reads over the ice, the rocks and the sky alike.
    engine::Canvas& labelCanvas = engine::Ui::CreateCanvas(scene, "CanvasIce", draw_order::kIceLabels);
    kit::ReadoutPlate& plate = kit::ReadoutPlate::Make(labelCanvas.transform(), "PlateIceLeft");
    plate.padding = 2;
    engine::Text& label = engine::Ui::CreateText(labelCanvas.transform(), "TextIceLeft", "100%", 8, {40, 12});
    engine::Ui::Rect(label).SetPivot({0.5f, -0.3f});
    label.SetColor(ice.textIceColor.WithAlpha(0));
    plate.texts = {&label};
    ice.textIceLeft = &label;

    // The shield bubble: a kinematic circle that keeps asteroids off the ice.
    auto& shield = scene.CreateObject("Shield", &rig.transform());
    AddSprite(shield, SpriteOf(art.Shield()), kShieldOrder);
    AddBody(shield, RigidbodyType2D::Kinematic, 1);
    shield.AddComponent<engine::CircleCollider2D>().SetRadius(art.ShieldRadius());
    shield.AddComponent<BonusShield>().ShieldHitPrefab = shieldHit;
    controller.shield = &shield;

    controller.explode = explosion;
    controller.materialize = particle;
    controller.materializeImages = particleLooks;

    parts.rig = &controller;
    parts.ice = &ice;
}

}  // namespace floemark
