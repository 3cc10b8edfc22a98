// A flash where the shield was hit: it fades in, holds for a moment, fades out and goes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace floemark {

class BonusShieldHit : public engine::Component {
public:
    void Start() override { StartRoutine(FlashRoutine()); }
    engine::Routine FlashRoutine();
};

}  // namespace floemark
