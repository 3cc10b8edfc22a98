#include "game/flight/CollectiblesMovement.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"

namespace floemark {

using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {
Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
}  // namespace

void CollectiblesMovement::Start() {
    flyingTarget = {transform().localPosition().x, 5};
    if (useCollectedEffect) rend = GetComponent<engine::SpriteRenderer>();
}

void CollectiblesMovement::Update() {
    // 1. The drift up the screen with the flight; a taken ice pickup drifts on while it
    // blinks.
    if ((!collected && !nonTarget) || (collected && id == kIcePickup)) {
        // At a flight speed of 5 the drift covers one unit per second; without a Manager the
        // object stands still.
        const float flight = Manager::Instance ? Manager::Instance->shipCurrentSpeed : 0;
        Vector3 at = transform().position();
        Vector3 next =
            Vector3::MoveTowards({at.x, at.y, 0}, {flyingTarget.x, flyingTarget.y, 0}, Time::deltaTime() * flight / 5);
        // Written as local: the collectibles' parent sits at the origin.
        transform().SetLocalPosition({next.x, next.y, 0});
    }
    // 2. Out at the top.
    if (Vector2::Distance(Flat(transform().position()), flyingTarget) < 0.5f) scene().Destroy(&gameObject());
}

void CollectiblesMovement::Destroy() {
    collected = true;
    // `collected` is public, so the guard relies on a private flag that is set only here.
    if (collectionStarted_) return;
    collectionStarted_ = true;
    destroyRoutine = StartRoutine(DestroyObject());
}

void CollectiblesMovement::DestroyCollectible() { StartRoutine(DestroyCollectibleRoutine()); }

engine::Routine CollectiblesMovement::DestroyObject() {
    // 1.
    Audio::Get().PlayCollect();

    // 2. The ice pickup rebuilds the ice where it was taken.
    if (id == kIcePickup) {
        if (SpaceshipController::Instance) SpaceshipController::Instance->ActivateMaterializeSmall();
        co_await Blink();
        scene().Destroy(&gameObject());
        co_return;
    }

    // 3.
    Vector3 d = target ? (target->position() - transform().position()).Normalized() : Vector3{};
    // The speed starts at 2 units per second and doubles in about 70 frames, as 1.01 to the 70th
    // is about 2.
    float f = 1;

    // 4. The real counter drops at once; the shown one when the gem lands.
    Manager* m = Manager::Instance;
    // The range of `id` is tested before the cast, since a negative one would become a huge index.
    if (id >= 0 && id <= 2 && !nonCollectible && m && static_cast<size_t>(id) < m->reqValues.size() &&
        m->reqValues[static_cast<size_t>(id)] > 0)
        --m->reqValues[static_cast<size_t>(id)];

    // 5.
    if (useCollectedEffect) StartRoutine(Blink());

    // 7. The flight, 1 % faster every frame.
    if (!nonTarget) {
        auto* body = GetComponent<engine::Rigidbody2D>();
        // Each frame narrows this stored size anew; narrowing the current scale would compound
        // from frame to frame.
        flightScale_ = transform().localScale();
        // A missing body or target ends the flight at once, and the payment below still runs.
        while (body && target && Vector2::Distance(Flat(transform().position()), Flat(target->position())) > 0.1f) {
            body->SetVelocity({2 * f * d.x, 2 * f * d.y});
            f *= 1.01f;
            if (useCollectedEffect) {
                // A turn about the vertical axis, as a flat picture shows it.
                spin_ += 2;
                // After 45 frames `spin_` is 90 and the width is about zero; beyond that the
                // cosine is negative and the picture is mirrored.
                Vector3 s = flightScale_;
                transform().SetLocalScale({s.x * std::cos(spin_ * engine::kDeg2Rad), s.y, s.z});
            }
            co_await Global::wait;
        }
    }

    // 8. Arrived.
    transform().SetLocalScale({0, 0, 0});
    // 9.
    if (!nonCollectible) Pay();
    // 10.
    StartRoutine(TargetScale());
}

void CollectiblesMovement::Pay() {
    Manager* m = Manager::Instance;
    if (!m) return;
    if (id >= 0 && id <= 3) {
        const size_t i = static_cast<size_t>(id);
        if (i < m->reqValuesFake.size() && m->reqValuesFake[i] > 0) {
            --m->reqValuesFake[i];
            if (i < m->gameReqImages.size() && m->gameReqImages[i])
                if (auto* t = m->gameReqImages[i]->GetComponentInChildren<engine::Text>(true))
                    t->SetText(std::to_string(m->reqValuesFake[i]));
        }
    } else if (id == 4) {
        m->CollectedFuel();
    } else if (id == 5) {
        // A won mission's pay, in the record since the arrival.
        m->ShowPaidMoney(reward);
    } else if (id == 9) {
        m->AddMoney(amount);
    }
}

engine::Routine CollectiblesMovement::TargetScale() {
    // Counted in frames: 32 of them swell the target to 1.1 and back.
    float n = 0;
    while (true) {
        n += 0.1f;
        const float s = std::sin(n) / 10;
        // The sine turns negative just past pi: n = 3.1 still gives about 0.004, n = 3.2 gives
        // about -0.006 and ends the pulse.
        if (s < 0) break;
        if (target) target->SetLocalScale({1 + s, 1 + s, 1 + s});
        co_await Global::wait;
    }
    if (target) target->SetLocalScale({1, 1, 1});
    // The object has been kept until now, scaled to nothing, because it runs this routine.
    scene().Destroy(&gameObject());
}

engine::Routine CollectiblesMovement::Blink() {
    float a = 1;
    // At 10 alpha per second each half of the blink takes about 0.1 seconds.
    do {
        a -= 10 * Time::deltaTime();
        if (rend) rend->SetColor(engine::Color::White().WithAlpha(a));
        co_await Global::wait;
    } while (a > 0);
    while (a < 1) {
        a += 10 * Time::deltaTime();
        if (rend) rend->SetColor(engine::Color::White().WithAlpha(a));
        co_await Global::wait;
    }
    // The last step may overshoot 1, so the colour is put back to exact white.
    if (rend) rend->SetColor(engine::Color::White());
}

engine::Routine CollectiblesMovement::DestroyCollectibleRoutine() {
    // 1. It can no longer be taken.
    if (auto* c = GetComponent<engine::CircleCollider2D>()) c->SetEnabled(false);
    // 2.
    co_await Blink();
    // 3. The decoration goes first.
    for (engine::Transform* child : transform().children())
        if (auto* r = child->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)) {
            scene().Destroy(&r->gameObject());
            break;
        }
    // 4. Fades and shrinks over a second.
    float a = 1;
    do {
        a -= Time::deltaTime();
        if (rend) rend->SetColor(engine::Color::White().WithAlpha(a));
        transform().SetLocalScale({a, a, a});
        co_await Global::wait;
    } while (a > 0);
    // 5.
    scene().Destroy(&gameObject());
}

}  // namespace floemark
