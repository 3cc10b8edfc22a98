/*
 * Turns contacts with the ice block into durability changes, and draws the block's size and
 * percentage label from that one number. A collision passes SameImpact, which uses the step
 * counter to drop repeats, then HitByAsteroid, which takes the damage, throws chips and ends the
 * run when nothing is left. Changes of durability are followed by CalculateScale and then
 * RestartShowIcePercent, whose routine also clamps the value. Triggers go to TakePickup, which
 * leaves durability alone and hands the pickup to its CollectiblesMovement. Hits count only while
 * Manager lets the player steer.
 */
#include "game/flight/IceBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/flight/CameraShake.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"

namespace floemark {

using engine::Random;

void IceBehaviour::Start() {
    CalculateScale();
    if (textIceLeft) textIceLeft->SetColor(textIceColor.WithAlpha(0));
    circleCollider = GetComponent<engine::CircleCollider2D>();
}

// Clears Instance only if it still points here, so a block that has since registered itself in
// Awake stays reachable.
void IceBehaviour::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void IceBehaviour::Update() {
    if (textIceLeft) {
        // The label sits above the block, on whole canvas units.
        engine::Transform& label = textIceLeft->transform();
        engine::Vector3 at = transform().position();
        label.SetPosition({at.x, at.y + offset, 0});
        // Rounding needs the local coordinates that the world position above has just produced, so
        // the order of the two calls matters.
        engine::Vector3 local = label.localPosition();
        label.SetLocalPosition({engine::mathf::RoundToEven(local.x), engine::mathf::RoundToEven(local.y), 0});
    }
    if (circleCollider && Manager::Instance) circleCollider->SetEnabled(Manager::Instance->canControlUpDownMovement);
}

void IceBehaviour::CalculateScale() {
    // Below 20 durability the block stops shrinking, so it stays visible: 55 gives 0.55, but 10
    // still gives 0.2.
    scale = std::max(durability / 100.0f, 0.2f);
    transform().SetLocalScale({scale, scale, scale});
}

void IceBehaviour::AddDurability(float amount) {
    if (durability >= 100) return;
    durability += amount;
    CalculateScale();
    RestartShowIcePercent();
}

void IceBehaviour::SubstractDurability(float amount) {
    if (durability > 100) return;
    durability -= amount;
    CalculateScale();
    RestartShowIcePercent();
}

void IceBehaviour::RestartShowIcePercent() {
    // Two routines running at once would both write the label's alpha, so the old one stops first.
    StopRoutine(IceT);
    IceT = StartRoutine(ShowIcePercent());
}

engine::Routine IceBehaviour::ShowIcePercent() {
    // Height of the label above the block's centre, used by Update: a full block gives 100 / 400 =
    // 0.25 units.
    offset = durability / 400;
    // AddDurability and SubstractDurability do not bound their result; it is brought back into
    // range here, ahead of the label check so that it also happens without a label.
    durability = std::clamp(durability, 0.0f, 100.0f);
    if (!textIceLeft) co_return;
    textIceLeft->SetText(std::to_string(static_cast<int>(durability)) + "%");
    // Starting from the present alpha lets a restart in mid-fade carry on without a jump.
    float alpha = textIceLeft->color().a;
    while (alpha < 1) {
        alpha += engine::Time::deltaTime();
        textIceLeft->SetColor(textIceColor.WithAlpha(alpha));
        co_await Global::wait;
    }
    co_await engine::Seconds(0.5f);
    while (alpha > 0) {
        alpha -= engine::Time::deltaTime();
        textIceLeft->SetColor(textIceColor.WithAlpha(alpha));
        co_await Global::wait;
    }
    // The last step can overshoot below zero, so the label is left at exactly 0.
    textIceLeft->SetColor(textIceColor.WithAlpha(0));
}

// At 5 or less any hit takes everything. Otherwise the loss is cut to whole points: mass 20 at
// factor 1 gives 3.33, so 50 becomes 47. The result can be negative, which HitByAsteroid sets to
// 0.
float IceBehaviour::DurabilityAfterHit(float durability, float mass, float damageFactor) {
    if (durability <= 5) return 0;
    return durability - std::trunc(mass / 6 * damageFactor);
}

void IceBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (Manager::Instance && Manager::Instance->canControlUpDownMovement) {
        if (other && other->CompareTag("Asteroid") && !SameImpact(*other)) HitByAsteroid(collision);
        return;
    }
    // Anything touching the block while the player does not steer takes its outline away
    // for the rest of the scene.
    if (auto* polygon = GetComponent<engine::PolygonCollider2D>()) scene().Destroy(polygon);
}

// Keeps the entry of an asteroid in lasting contact fresh, so that a later enter on the block's
// other collider still counts as the same impact. Asteroids without an entry are not added here.
void IceBehaviour::OnCollisionStay2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !other->CompareTag("Asteroid")) return;
    for (Touching& t : touching_)
        if (t.asteroid == other) {
            t.step = step_;
            return;
        }
}

bool IceBehaviour::SameImpact(engine::GameObject& asteroid) {
    // Stale entries go before the search, or an asteroid that bounced off and came back would be
    // taken for the old impact. At step 50 an entry from 49 stays and one from 48 is dropped.
    std::erase_if(touching_, [this](const Touching& t) { return !t.asteroid || t.step < step_ - 1; });
    for (Touching& t : touching_)
        if (t.asteroid == &asteroid) {
            t.step = step_;
            return true;
        }
    touching_.push_back({&asteroid, step_});
    return false;
}

void IceBehaviour::HitByAsteroid(const engine::Collision2D& collision) {
    engine::GameObject& asteroid = *collision.gameObject;
    // Without a body the mass is 0: no chips, and no damage unless the ice is already at 5 or
    // less.
    const float mass = collision.rigidbody ? collision.rigidbody->mass() : 0;

    // 1. The crash, and a thud by size.
    if (AudioAsteroidHit::Instance) AudioAsteroidHit::Instance->Play();
    if (mass > 80) Audio::Get().PlayHitBig();
    else Audio::Get().PlayHitSmall();

    // 2, 3. The damage, by the ship's damage factor; a sliver of ice does not survive.
    const float k = mass / 6;
    durability = DurabilityAfterHit(durability, mass, Spaceship::Selected().IceDurability);

    // 4.
    if (CameraShake::Instance) StartRoutine(CameraShake::Instance->Shake(0.5f, k / 20));

    // 5. One turn for all the debris of this hit, at the first contact point.
    const float rotation = static_cast<float>(Random::Range(0, 360));
    const engine::Vector2 p = collision.GetContact(0).point;

    // 6. A pair of chips per six mass units, bursting out on the side of the impact.
    engine::Transform* parent = SpawnedIceFragments.Get();
    // Gives null for an empty template list, which the loop below skips, so the other half of the
    // pair still appears.
    auto chip = [&](const std::vector<engine::Template>& from) -> engine::GameObject* {
        if (from.empty()) return nullptr;
        const engine::Template& t = from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
        const float x = p.x + Random::Range(-0.05f, 0.05f);
        const float y = p.y + Random::Range(-0.05f, 0.05f);
        return &scene().Instantiate(t, parent, {x, y, 0}, rotation);
    };
    // A fraction adds a further pair: mass 20 gives k = 3.33 and four pairs. The ship's damage
    // factor plays no part here.
    for (int i = 0; static_cast<float>(i) < k; ++i) {
        engine::GameObject* iceChip = chip(IceFragment);
        engine::GameObject* rockChip = chip(AsteroidFragment);
        const engine::Vector3 at = transform().position(), from = asteroid.transform().position();
        const float jx = Random::Range(-0.05f, 0.05f), jy = Random::Range(-0.05f, 0.05f);
        const float s = Random::Range(0.1f, 1.0f);
        const float fx = Random::Range(0.0f, 1.0f), fy = Random::Range(0.0f, 1.0f);
        // Points from the block toward the asteroid: with the asteroid 0.5 above, y is -400 * -0.5
        // = 200, upward, before jitter. Both chips of a pair share this push, their size and their
        // flips.
        const engine::Vector2 push{-400 * (at.x - from.x + jx), -400 * (at.y - from.y + jy)};
        for (engine::GameObject* c : {iceChip, rockChip}) {
            if (!c) continue;
            if (auto* sprite = c->GetComponentInChildren<engine::SpriteRenderer>()) {
                sprite->SetFlipX(fx > 0.5f);
                sprite->SetFlipY(fy > 0.5f);
            }
            c->transform().SetLocalScale({s, s, 0});
            if (auto* body = c->GetComponent<engine::Rigidbody2D>()) body->AddForce(push);
        }
    }

    // 7.
    CalculateScale();
    RestartShowIcePercent();

    // 8. What is left weighs its durability; nothing left ends the run.
    if (durability > 0) {
        transform().SetLocalScale({scale, scale, scale});
        if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetMass(durability);
    } else {
        durability = 0;
        // Has to follow CalculateScale, whose floor of 0.2 would leave a destroyed block visible.
        transform().SetLocalScale({0, 0, 0});
        if (Manager::Instance) Manager::Instance->EndGame();
    }
}

void IceBehaviour::OnTriggerEnter2D(engine::Collider2D& other) { TakePickup(other.gameObject()); }

void IceBehaviour::TakePickup(engine::GameObject& pickup) {
    Manager* m = Manager::Instance;
    // Null without a manager, for an index past the list or for an empty slot; the pickup is then
    // passed on with no target.
    auto requirementImage = [m](size_t i) -> engine::Transform* {
        return m && i < m->gameReqImages.size() && m->gameReqImages[i] ? &m->gameReqImages[i]->transform() : nullptr;
    };
    int id = -1;
    engine::Transform* target = nullptr;
    bool nonTarget = false;
    if (pickup.CompareTag("Fuel")) {
        id = 4;
        target = m && m->fuelBar ? &m->fuelBar->transform() : nullptr;
        // Fuel stops burning until the tank is refilled.
        if (m) m->run.takeFuel = false;
    } else if (pickup.CompareTag("GemBlue")) {
        id = 0;
        target = requirementImage(0);
    } else if (pickup.CompareTag("GemRed")) {
        id = 1;
        target = requirementImage(1);
    } else if (pickup.CompareTag("GemGreen")) {
        id = 2;
        target = requirementImage(2);
    } else if (pickup.CompareTag("AddIce")) {
        id = CollectiblesMovement::kIcePickup;
        // Extra ice flies to the block itself rather than to a display.
        target = &transform();
        nonTarget = true;
    } else {
        return;
    }
    // Drawn above the flight while it flies to its display.
    if (auto* sprite = pickup.GetComponent<engine::SpriteRenderer>()) sprite->SetSortingOrder(140);
    auto* c = pickup.GetComponent<CollectiblesMovement>();
    // Without this component the pickup stays where it is, though fuel has already stopped
    // burning.
    if (!c) return;
    c->id = id;
    c->target = target;
    if (nonTarget) c->nonTarget = true;
    // Called last, once id, target and nonTarget are filled in, as it takes no arguments.
    c->Destroy();
}

}  // namespace floemark
