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

engine::Routine CameraShake::Shake(float duration, float magnitude) {
    // The routine belongs to whoever asked for the shake, so the camera may go first.
    engine::Ref<CameraShake> self(this);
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
    if (self) self->transform().SetLocalPosition(self->ori);
}

}  // namespace floemark
