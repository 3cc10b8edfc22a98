// An asteroid: launched up through the field from below with a push that grows with the
// flight speed and its own mass, tumbling, carrying its light sprite along unturned,
// pushing apart from whatever it hits, and gone once it leaves the field or faded out
// when the player stops steering. The damage it does is the ice's business.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Rigidbody2D;
}

namespace floemark {

class MeteorBehavior : public engine::Component {
public:
    // Launch strength, per template.
    float force = 0;
    engine::Ref<engine::Rigidbody2D> rigid2D;
    engine::Ref<engine::Transform> lightObject;
    engine::Vector3 lightPos;
    // The fade-out at the end of steering has been started.
    bool end = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Fades the asteroid out over about a second, then removes it.
    void DestoryAsteroid();

    // The field an asteroid lives in: it enters from below, so the lower bound lies half
    // a unit further out than the upper one.
    static bool OutOfField(float x, float y) { return y > 3 || x > 2 || x < -2 || y < -3.5f; }

private:
    engine::Routine FadeOutRoutine();
};

}  // namespace floemark
