// Everything that is taken and then flies to a display: gems, fuel canisters, ice
// pickups, and the coin and booster icons of the reward and advert windows. Untaken, it
// drifts up the screen with the flight; taken, it flies on an accelerating straight line
// to its target, vanishes, pays by its kind (`id`) and makes the target pulse. A gem no
// longer needed can be told to vanish without paying.
//
// Kinds: 0, 1, 2 blue, red, green gem; 4 fuel; 5 reward coin; 9 advert coin; 14 ice
// pickup; anything else pays nothing (the reward window's booster icon is 100).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace floemark {

class CollectiblesMovement : public engine::Component {
public:
    static constexpr int kIcePickup = 14;

    // Where an untaken object drifts: (its local x at set-up, 5), above the screen.
    engine::Vector2 flyingTarget;
    bool collected = false;
    // Neither drifts while untaken nor flies when taken.
    bool nonTarget = false;
    engine::Ref<engine::Transform> target;
    int id = 0;
    int reward = 0;  // coins paid by id 5
    bool nonCollectible = false;
    // Blinks when taken and spins while it flies; needs `rend`.
    bool useCollectedEffect = false;
    engine::Ref<engine::SpriteRenderer> rend;
    int amount = 0;  // coins paid by id 9
    engine::RoutineHandle destroyRoutine;

    void Start() override;
    void Update() override;

    // Takes the object: marks it collected and starts its collection, once.
    void Destroy();
    // Makes an untaken gem vanish without paying.
    void DestroyCollectible();

    engine::Routine DestroyObject();
    engine::Routine DestroyCollectibleRoutine();
    engine::Routine TargetScale();
    engine::Routine Blink();

private:
    void Pay();
    // The spin about the vertical axis while flying, shown as a narrowing of the picture.
    float spin_ = 0;
    engine::Vector3 flightScale_{1, 1, 1};
    // The collection has been started: a second Destroy() neither restarts nor pays.
    bool collectionStarted_ = false;
};

}  // namespace floemark
