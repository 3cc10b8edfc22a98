#include "game/flight/MeteorBehavior.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"

namespace floemark {

using engine::Random;

void MeteorBehavior::Start() {
    // 1. Born on top of something: gone at the end of the frame (the set-up goes on).
    if (auto* poly = GetComponent<engine::PolygonCollider2D>(); poly && !poly->points().empty()) {
        const engine::Vector2 first = poly->points().front();
        float r = 0;
        for (const engine::Vector2& p : poly->points()) r = std::max(r, engine::Vector2::Distance(first, p));
        poly->SetEnabled(false);
        engine::Vector3 at = transform().position();
        if (engine::Physics2D::OverlapCircle({at.x, at.y}, r * 0.5f)) scene().Destroy(&gameObject());
        poly->SetEnabled(true);
    }

    // 2.
    end = false;
    rigid2D = GetComponent<engine::Rigidbody2D>();
    const float flight = Manager::Instance ? Manager::Instance->shipCurrentSpeed : 0;
    if (rigid2D) {
        rigid2D->SetDrag(0);
        rigid2D->SetFreezeRotation(false);
        // 3. Up the screen with a small sideways drift.
        const float f = force * flight * rigid2D->mass();
        rigid2D->AddForce({Random::Range(-0.1f, 0.1f) * f, f});
    }

    // 4.
    if (lightObject) lightPos = lightObject->position() - transform().position();

    // 5.
    transform().SetRotation(static_cast<float>(Random::Range(0, 360)));

    // 6. Light rocks spin gently, heavy ones harder.
    if (rigid2D) {
        const float m = rigid2D->mass();
        rigid2D->AddTorque(m <= 10 ? m * Random::Range(-0.5f, 0.5f) : m * Random::Range(-1.0f, 1.0f));
    }
}

void MeteorBehavior::Update() {
    engine::Vector3 at = transform().position();
    if (lightObject) lightObject->SetPosition(at + lightPos);
    if (OutOfField(at.x, at.y)) {
        // Gone at the end of the frame: no fade-out to start on it.
        scene().Destroy(&gameObject());
        return;
    }
    if (Manager::Instance && !Manager::Instance->canControlUpDownMovement && !end) {
        end = true;
        DestoryAsteroid();
    }
}

void MeteorBehavior::DestoryAsteroid() { StartRoutine(FadeOutRoutine()); }

engine::Routine MeteorBehavior::FadeOutRoutine() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    float a = 1;
    while (a > 0) {
        if (sprite) sprite->SetColor(sprite->color().WithAlpha(a));
        a -= engine::Time::deltaTime();
        co_await Global::wait;
    }
    if (sprite) sprite->SetColor(sprite->color().WithAlpha(0));
    scene().Destroy(&gameObject());
}

void MeteorBehavior::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || other->CompareTag("IceFragment") || other->CompareTag("Collectible") || other->CompareTag("Fuel"))
        return;
    engine::Rigidbody2D* body = collision.rigidbody;
    // A contact may come before the first frame's set-up has found the body.
    engine::Rigidbody2D* own = rigid2D ? rigid2D.Get() : GetComponent<engine::Rigidbody2D>();
    if (!body || !own) return;
    // Both sides are pushed apart, each in proportion to the other's mass. Two asteroids
    // each run this rule, so their pushes come twice.
    engine::Vector3 d3 = transform().position() - other->transform().position();
    engine::Vector2 d{d3.x, d3.y};
    own->AddForce(d * (body->mass() * 30));
    body->AddForce(-d * (own->mass() * 30));
}

}  // namespace floemark
