// Shakes the camera for a moment: hits on the ice and on the shield ask for it. The shake
// is a routine the asking object runs as its own, so it ends with that object; several
// may run at once, and each one that ends, or is cut short, puts the camera back at its
// resting place.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace floemark {

class CameraShake : public engine::Component {
public:
    static inline CameraShake* Instance = nullptr;
    // The camera's resting local position, taken on its first frame.
    engine::Vector3 ori;

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override;

    // Jolts the camera to random spots of ±0.1 × magnitude around the rest for
    // `duration` seconds, at the depth of -10, then puts it back at `ori`. The caller
    // starts it: StartRoutine(CameraShake::Instance->Shake(0.5f, 0.3f)).
    engine::Routine Shake(float duration, float magnitude);
};

}  // namespace floemark
