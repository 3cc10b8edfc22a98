// The ship rig, the game's core mechanic: two small ships joined by a tether, the block
// of ice hanging on the tether between them. Each ship follows the player's finger on
// its half of the screen at the selected ship's agility; the ice slides along the tilted
// tether toward the lower ship, kept off the ships by a margin that grows with its size.
// The rig also draws the tether, stretches the engine flames with the flight speed,
// runs the shield booster and spawns the explode and materialize effects.
//
// Everything is worked out in the rig's own coordinates; the rig sits at the scene's
// origin, unturned and unscaled, which the other flight objects' bounds assume.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/input/SteeringZones.h"

namespace engine {
class LineRenderer;
class Sprite;
}  // namespace engine

namespace floemark {

class SpaceshipController : public engine::Component {
public:
    static inline SpaceshipController* Instance = nullptr;
    std::vector<engine::Ref<engine::GameObject>> shipEngines;  // the flames of both ships
    engine::Ref<engine::Transform> shipLeft;
    engine::Ref<engine::Transform> shipRight;
    engine::Ref<engine::Transform> shipFollowLeft;  // where the left ship flies to
    engine::Ref<engine::Transform> shipFollowRight;
    engine::Ref<engine::LineRenderer> shipLineRenderer;
    std::array<engine::Vector3, 2> shipLinePos{};
    engine::Ref<engine::Transform> ice;
    // The ice's place along the tether: 0 at the left ship, 1 at the right one.
    float icePos = 0.5f;
    engine::Ref<engine::GameObject> shield;
    engine::Template explode;
    engine::Template materialize;
    std::vector<std::shared_ptr<engine::Sprite>> materializeImages;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void ActivateShield();
    engine::Routine ShieldRoutine();
    void ActivateExplode();
    // Enough particles to bring the ice back to 100 %, then the booster's counter.
    void ActivateMaterialize();
    // Ten particles, worth 20 durability: an ice pickup.
    void ActivateMaterializeSmall();

    // ---- the rules, as numbers ----
    // The steering zones of a screen of `width` x `height` pixels: the outer quarters of
    // the play area, each on to its edge of the screen (engine::SteeringZones).
    static bool InLeftZone(float x, int width, int height) { return engine::SteeringZones::InLeft(x, width, height); }
    static bool InRightZone(float x, int width, int height) { return engine::SteeringZones::InRight(x, width, height); }
    // A touch steers only strictly inside this world band.
    static bool InSteeringBand(float worldY) { return worldY > -kTouchBand && worldY < kTouchBand; }
    // The ice's least distance from either end of the tether, as a share of it.
    static float IceMargin(float durability) { return (durability * 0.07f + 7) / 100; }
    // The flames' vertical scale; a standing rig still shows a tenth.
    static float FlameScale(float speed, float maximum);

    static constexpr float kTouchBand = 1.85f;
    static constexpr float kFollowLimit = 1.5f;

private:
    void MoveShip(engine::Transform& ship, const engine::Transform& follow, float maxStep);
    void PlaceIce();
    void SpawnMaterializeParticle();
    float IceDurability() const;
};

}  // namespace floemark
