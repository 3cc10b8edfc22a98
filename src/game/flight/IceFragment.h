// A chip knocked off the ice, or a piece of asteroid debris: a small physics object that
// bursts away from a hit, is pushed off the ice block rather than resting on it, and
// removes itself once it leaves the field.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

namespace floemark {

class IceFragment : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> rigid2D;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

    // A chip outside |x| <= 2, |y| <= 3 is gone.
    static bool OutOfField(float x, float y) { return x > 2 || x < -2 || y > 3 || y < -3; }

private:
    void Push(const engine::Collision2D& collision, float strength);
};

}  // namespace floemark
