// One particle of the materialize booster: it fades in, flies straight into the ice and
// rebuilds it by 2 percent on arrival.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace floemark {

class BonusMaterialize : public engine::Component {
public:
    // The object tagged "Ice", found at set-up.
    engine::Ref<engine::GameObject> iceTarget;
    engine::Ref<engine::SpriteRenderer> rend;

    void Start() override;
    engine::Routine FlyRoutine();
};

}  // namespace floemark
