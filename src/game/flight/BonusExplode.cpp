/*
 * Runs the blast on two paths: a routine that grows the object, holds it and removes it, and a
 * collision callback that turns asteroids into debris for as long as the object exists. Start
 * launches the routine and looks up the parent under which the callback places the debris.
 */
#include "game/flight/BonusExplode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"

namespace floemark {

using engine::Random;

void BonusExplode::Start() {
    // The growth loop tests this scale, so it has to be reset first: an object already at 3 would
    // skip the growth.
    transform().SetLocalScale({0, 0, 0});
    if (engine::GameObject* o = scene().Find("IceFragmentsParent")) parent = &o->transform();
    StartRoutine(GrowRoutine());
}

engine::Routine BonusExplode::GrowRoutine() {
    // One unit of scale a second, up to three.
    float size = 0;
    // The test reads the scale already applied, so the blast ends on the first size at or just
    // past 3.
    while (transform().localScale().x < 3) {
        transform().SetLocalScale({size, size, 0});
        size += engine::Time::deltaTime();
        co_await Global::wait;
    }
    const int level = Global::Instance ? Global::Instance->player->level : 0;
    // A ship speed of 4 at level 50 holds for 4 + 0.5 = 4.5 seconds. Without a Global the level
    // counts as 0.
    co_await engine::Seconds(HoldSeconds(Spaceship::Selected().Speed, level));
    if (Manager::Instance) Manager::Instance->RefreshBonusAmount(1);
    scene().Destroy(&gameObject());
}

void BonusExplode::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* asteroid = collision.gameObject;
    // An asteroid already due for destruction is skipped, so a further contact cannot make it
    // leave debris twice.
    if (!asteroid || !asteroid->CompareTag("Asteroid") || asteroid->IsPendingDestroy()) return;
    // 1.
    const float rotation = static_cast<float>(Random::Range(0, 360));
    const engine::Vector2 p = collision.GetContact(0).point;
    // A mass of 13 leaves three pieces, since 0, 1 and 2 are below 2.17. Without a rigidbody the
    // mass is 0 and no debris appears.
    const float mass = collision.rigidbody ? collision.rigidbody->mass() : 0;
    // 2. A piece of debris per six mass units, left where the rock was.
    for (int i = 0; static_cast<float>(i) < mass / 6 && !AsteroidFragment.empty(); ++i) {
        const engine::Template& t =
            AsteroidFragment[static_cast<size_t>(Random::Range(0, static_cast<int>(AsteroidFragment.size())))];
        const float x = p.x + Random::Range(-0.05f, 0.05f);
        const float y = p.y + Random::Range(-0.05f, 0.05f);
        engine::GameObject& piece = scene().Instantiate(t, parent.Get(), {x, y, 0}, rotation);
        const float s = Random::Range(0.1f, 1.0f);
        piece.transform().SetLocalScale({s, s, 0});
        const bool flipX = Random::Range(0.0f, 1.0f) > 0.5f;
        const bool flipY = Random::Range(0.0f, 1.0f) > 0.5f;
        if (auto* sprite = piece.GetComponentInChildren<engine::SpriteRenderer>()) {
            sprite->SetFlipX(flipX);
            sprite->SetFlipY(flipY);
        }
    }
    // 3.
    scene().Destroy(asteroid);
}

}  // namespace floemark
