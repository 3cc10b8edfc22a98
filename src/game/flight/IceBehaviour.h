// The block of ice the rig carries: its durability (0..100 %, the run's life), its size
// on screen that follows it, the percentage label shown for a moment after every change,
// the hits by asteroids with their chips and the end of the run at 0, and the pickups it
// catches.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {
class CircleCollider2D;
class Text;
}  // namespace engine

namespace floemark {

class IceBehaviour : public engine::Component {
public:
    static inline IceBehaviour* Instance = nullptr;
    engine::Ref<engine::Transform> SpawnedIceFragments;
    std::vector<engine::Template> IceFragment;
    std::vector<engine::Template> AsteroidFragment;
    float durability = 100;
    float scale = 1;
    engine::Ref<engine::Text> textIceLeft;
    engine::Color textIceColor = engine::Color::White();
    engine::RoutineHandle IceT;
    engine::Ref<engine::CircleCollider2D> circleCollider;
    float offset = 0;

    void Awake() override { Instance = this; }
    void Start() override;
    void FixedUpdate() override { ++step_; }
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // scale = max(durability / 100, 0.2), and the block takes it.
    void CalculateScale();
    // Only below 100: adds, rescales and shows the percentage.
    void AddDurability(float amount);
    // Only at 100 or below: subtracts, rescales and shows the percentage.
    void SubstractDurability(float amount);
    // Shows the percentage without changing anything.
    void Show100Percent() { RestartShowIcePercent(); }
    engine::Routine ShowIcePercent();

    // The damage of a hit by an asteroid of `mass` on ice at `durability` with the
    // ship's damage factor: what the hit leaves of the durability.
    static float DurabilityAfterHit(float durability, float mass, float damageFactor);

private:
    void RestartShowIcePercent();
    void HitByAsteroid(const engine::Collision2D& collision);
    void TakePickup(engine::GameObject& pickup);
    // One asteroid touching both of the block's colliders is one hit, not two: an enter
    // from an asteroid that was in touch in this step or the one before is the same
    // impact.
    bool SameImpact(engine::GameObject& asteroid);
    struct Touching {
        engine::Ref<engine::GameObject> asteroid;
        int64_t step = 0;
    };
    std::vector<Touching> touching_;
    int64_t step_ = 0;
};

}  // namespace floemark
