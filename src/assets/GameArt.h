// The catalogue of every picture of the game. Built once, on first use, and kept for the
// life of the process (all of it takes a few milliseconds); the scene turns the pictures
// it uses into sprites with the pivot, pixels per unit and border each Art carries.
//
//     const GameArt& art = GameArt::Get();
//     const Art& ship = art.Ship(Spaceship::selected);
//     const AsteroidArt& rock = art.Asteroid(AsteroidKind::Magma, 12);  // rock.mass > 80
#pragma once

#include <memory>
#include <vector>

#include "assets/AsteroidArt.h"
#include "assets/IconArt.h"
#include "assets/InterfaceArt.h"
#include "assets/PickupArt.h"
#include "assets/RigArt.h"
#include "assets/SpaceArt.h"

namespace floemark {

class GameArt {
public:
    // The shared catalogue; thread-safe first build.
    static const GameArt& Get();
    // A picture of the shared catalogue (of an Art that Get() handed out) for a texture to
    // share: it keeps the catalogue alive, so nothing is copied.
    static std::shared_ptr<const engine::Picture> SharedPicture(const Art& art);
    // A fresh catalogue, for measuring and for tests that want their own.
    static std::unique_ptr<GameArt> Build();

    // ---- The rig ----
    static constexpr int kShips = RigArt::kShips;
    const Art& Ship(int index) const;  // 0 simplest .. 4 fanciest; clamped
    const std::vector<engine::Vector2>& ShipNozzles(int index) const;
    const Art& EngineFlame() const { return rig_.engineFlame; }
    const Art& Ice() const { return rig_.ice; }
    float IceRadius() const { return rig_.iceRadius; }
    const Art& Shield() const { return rig_.shield; }
    float ShieldRadius() const { return rig_.shieldRadius; }
    const Art& ShieldHit() const { return rig_.shieldHit; }
    const Art& Explosion() const { return rig_.explosion; }
    float ExplosionRadius() const { return rig_.explosionRadius; }
    int MaterializeCount() const { return RigArt::kMaterializeVariants; }
    const Art& Materialize(int index) const;

    // ---- Asteroids and chips ----
    int AsteroidCount() const { return AsteroidSet::kShapes; }
    const AsteroidArt& Asteroid(AsteroidKind kind, int index) const;
    int ChipCount() const { return AsteroidSet::kChips; }
    const Art& RockChip(int index) const;
    const Art& IceChip(int index) const;

    // ---- Pickups and markers ----
    const Art& Gem(GemColour colour, bool colourBlind) const;
    const Art& GemSparkle() const { return pickups_.gemSparkle; }
    const Art& FuelCanister() const { return pickups_.fuelCanister; }
    const Art& FuelIndicator() const { return pickups_.fuelIndicator; }
    const Art& IceRefill() const { return pickups_.iceRefill; }
    const Art& Target() const { return pickups_.target; }
    const Art& TargetIce() const { return pickups_.targetIce; }
    // Requirement slots 0..2 are the gems (colour-blind forms as asked), 3 the ice left;
    // 4, the end-of-run reason "out of fuel", shows the fuel booster's icon.
    const Art& RequirementIcon(int slot, bool colourBlind) const;

    // ---- Sky ----
    int StarTileCount() const { return SpaceArt::kStarTiles; }
    const Art& StarTile(int index) const;
    const Art& Station() const { return space_.station; }
    const Art& PlanetMask() const { return space_.planetMask; }
    const Art& PlanetShadow() const { return space_.planetShadow; }
    const Art& PlanetLight() const { return space_.planetLight; }
    const Art& PlanetPalette() const { return space_.planetPalette; }
    const Art& GamePalette() const { return space_.gamePalette; }
    const Art& ParticlePalette() const { return space_.particlePalette; }

    // ---- Interface ----
    const InterfaceArt& Interface() const { return interface_; }
    const IconArt& Icons() const { return icons_; }
    const Art& Booster(int id) const;  // 0 shield, 1 explode, 2 materialize, 3 fuel
    const Art& Rank(int index) const;  // 0 unranked .. 12 crown
    const Art& WaveWarning(int type) const;

    // Every picture once, in catalogue order (for checks and contact sheets).
    std::vector<const Art*> All() const;

    const RigArt& rig() const { return rig_; }
    const AsteroidSet& asteroids() const { return asteroids_; }
    const PickupArt& pickups() const { return pickups_; }
    const SpaceArt& space() const { return space_; }

private:
    GameArt() = default;

    RigArt rig_;
    AsteroidSet asteroids_;
    PickupArt pickups_;
    SpaceArt space_;
    InterfaceArt interface_;
    IconArt icons_;
};

}  // namespace floemark
