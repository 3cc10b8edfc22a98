#include "game/flight/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/profile/Global.h"

namespace floemark {

void CameraShake::Start() { ori = transform().localPosition(); }

void CameraShake::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

namespace {
// Puts the camera back at rest when the shake ends, also when the object that asked for
// it goes or is hidden in the middle of it (its routine is then stopped at its wait, and
// the routine's locals go with it).
struct BackToRest {
    engine::Ref<CameraShake> shaker;
    ~BackToRest() {
        if (shaker) shaker->transform().SetLocalPosition(shaker->ori);
    }
};
}  // namespace

engine::Routine CameraShake::Shake(float duration, float magnitude) {
    // The routine belongs to whoever asked for the shake, so the camera may go first.
    engine::Ref<CameraShake> self(this);
    BackToRest rest{self};
    float elapsed = 0;
    while (elapsed < duration) {
        if (!self) co_return;
        // An absolute spot, not an offset from the rest: the camera rests at (0, 0, -10).
        float x = engine::Random::Range(-0.1f, 0.1f) * magnitude;
        float y = engine::Random::Range(-0.1f, 0.1f) * magnitude;
        self->transform().SetLocalPosition({x, y, -10});
        elapsed += engine::Time::deltaTime();
        co_await Global::wait;
    }
}

}  // namespace floemark
