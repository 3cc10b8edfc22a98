/*
 * Steers one particle to the ice in a single routine that Start launches after finding the target
 * and the sprite. Each frame it checks for arrival, fades in and moves a step, and it removes the
 * particle however the flight ends.
 */
#include "game/flight/BonusMaterialize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flight/IceBehaviour.h"
#include "game/profile/Global.h"

namespace floemark {

void BonusMaterialize::Start() {
    if (engine::GameObject* ice = scene().FindWithTag("Ice")) iceTarget = ice;
    rend = GetComponent<engine::SpriteRenderer>();
    StartRoutine(FlyRoutine());
}

engine::Routine BonusMaterialize::FlyRoutine() {
    float a = 0;
    const float speed = engine::Random::Range(1.0f, 2.0f);
    // Tested again after every wait, because the ice may go during the flight; the particle then
    // disappears without rebuilding anything.
    while (iceTarget) {
        const engine::Vector3 at = transform().position(), to = iceTarget->transform().position();
        if (engine::Vector2::Distance({at.x, at.y}, {to.x, to.y}) <= 0.1f) {
            if (auto* ice = iceTarget->GetComponent<IceBehaviour>()) ice->AddDurability(2);
            break;
        }
        // A one-second fade in, while it already flies.
        if (a < 1) {
            if (rend) rend->SetColor(engine::Color::White().WithAlpha(a));
            a += engine::Time::deltaTime();
        }
        // The target's position is read anew each frame, so a moving ice is followed. At speed
        // 1.5, a frame of 0.02 s moves it 0.03.
        engine::Vector3 next =
            engine::Vector3::MoveTowards({at.x, at.y, 0}, {to.x, to.y, 0}, engine::Time::deltaTime() * speed);
        transform().SetPosition(next);
        co_await Global::wait;
    }
    scene().Destroy(&gameObject());
}

}  // namespace floemark
