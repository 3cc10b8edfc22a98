// A small marker that belongs to one fuel pickup and removes itself once it has reached
// it, or at once when it has none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace floemark {

class FuelIndicator : public engine::Component {
public:
    engine::Ref<engine::Transform> fuel;

    void SetFuel(engine::Transform* _fuel) { fuel = _fuel; }
    void Update() override;
};

}  // namespace floemark
