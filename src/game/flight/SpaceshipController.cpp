#include "game/flight/SpaceshipController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Audio.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"

namespace floemark {

using engine::Input;
using engine::Random;
using engine::Time;
using engine::Vector3;

namespace {
// Ships and follow points count as together closer than this.
constexpr float kTogether = 0.00001f;
}  // namespace

float SpaceshipController::FlameScale(float speed, float maximum) {
    // Before take-off there is no maximum yet: the rig stands.
    if (!(maximum > 0)) return 0.1f;
    return std::min(speed / maximum + 0.1f, 1.0f);
}

void SpaceshipController::Start() {
    if (shield) shield->SetActive(false);
    Instance = this;
}

void SpaceshipController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

float SpaceshipController::IceDurability() const {
    return IceBehaviour::Instance ? IceBehaviour::Instance->durability : 100;
}

void SpaceshipController::MoveShip(engine::Transform& ship, const engine::Transform& follow, float maxStep) {
    Vector3 from = ship.localPosition(), to = follow.localPosition();
    Vector3 at = Vector3::MoveTowards({from.x, from.y, 0}, {to.x, to.y, 0}, maxStep);
    ship.SetLocalPosition({at.x, at.y, 0});
}

void SpaceshipController::PlaceIce() {
    const float t = engine::mathf::Clamp01(icePos);
    Vector3 l = shipLeft->localPosition(), r = shipRight->localPosition();
    ice->SetLocalPosition({l.x + (r.x - l.x) * t, l.y + (r.y - l.y) * t, 0});
}

void SpaceshipController::Update() {
    if (!shipLeft || !shipRight || !shipFollowLeft || !shipFollowRight || !ice) return;
    const float dt = Time::deltaTime();
    Manager* m = Manager::Instance;

    // 1. The tether.
    shipLinePos[0] = shipLeft->position();
    shipLinePos[1] = shipRight->position();
    if (shipLineRenderer) {
        shipLineRenderer->SetPositionCount(2);
        shipLineRenderer->SetPosition(0, shipLinePos[0]);
        shipLineRenderer->SetPosition(1, shipLinePos[1]);
    }

    if (m && m->canControlUpDownMovement) {
        // 2.1 Fingers move the follow points; the last touch in a zone wins.
        const int width = Input::screenWidth(), height = Input::screenHeight();
        if (engine::Camera* camera = engine::Camera::main())
            for (const engine::Touch& touch : Input::touches()) {
                const float y = camera->ScreenToWorldPoint({0, touch.position.y, 0}).y;
                if (!InSteeringBand(y)) continue;
                engine::Transform* follow = InLeftZone(touch.position.x, width, height)    ? shipFollowLeft.Get()
                                            : InRightZone(touch.position.x, width, height) ? shipFollowRight.Get()
                                                                                           : nullptr;
                if (follow) follow->SetPosition({follow->position().x, y, 0});
            }
        // 2.2 Within the ships' band.
        for (engine::Transform* follow : {shipFollowLeft.Get(), shipFollowRight.Get()}) {
            Vector3 p = follow->localPosition();
            follow->SetLocalPosition({p.x, engine::mathf::Clamp(p.y, -kFollowLimit, kFollowLimit), 0});
        }
        // 2.3 At the ship's agility.
        const float agility = Spaceship::Selected().Agility;
        MoveShip(*shipLeft, *shipFollowLeft, agility * dt);
        MoveShip(*shipRight, *shipFollowRight, agility * dt);
    } else {
        // 3.1 Both ships are called back to the middle height.
        for (engine::Transform* follow : {shipFollowLeft.Get(), shipFollowRight.Get()})
            follow->SetLocalPosition({follow->localPosition().x, 0, 0});
        // 3.2 Only once both are there does the ice drift back to the middle.
        if (Vector3::Distance(shipLeft->localPosition(), shipFollowLeft->localPosition()) < kTogether &&
            Vector3::Distance(shipRight->localPosition(), shipFollowRight->localPosition()) < kTogether) {
            if (icePos > 0.505f) icePos -= dt / 10;
            else if (icePos < 0.495f) icePos += dt / 10;
            else icePos = 0.5f;
            PlaceIce();
        }
        // 3.3 Two thirds of a unit a second.
        MoveShip(*shipLeft, *shipFollowLeft, dt / 1.5f);
        MoveShip(*shipRight, *shipFollowRight, dt / 1.5f);
    }

    // 4. The ice hangs along the tether, turned toward the right ship.
    Vector3 r = shipRight->localPosition(), l = shipLeft->localPosition(), at = ice->localPosition();
    ice->SetLocalRotation(std::atan2(r.y - at.y, r.x - at.x) * engine::kRad2Deg);
    // 5. It slides toward the lower ship.
    icePos += dt * (l.y - r.y);
    // 6. Never onto a ship: the bigger the block, the wider the margin. The rig's pictures
    // are laid out so that the block at its margin stays clear of the ships and their flames.
    const float margin = IceMargin(IceDurability());
    icePos = std::clamp(icePos, margin, 1 - margin);
    // 7.
    PlaceIce();

    // 8. The flames.
    const float flame = m ? FlameScale(m->shipCurrentSpeed, m->shipMaximumSpeed) : 0.1f;
    for (auto& e : shipEngines)
        if (e) e->transform().SetLocalScale({1, flame, 1});
}

void SpaceshipController::LateUpdate() {
    // The bubble stays on the ice.
    if (shield && shield->activeSelf() && ice) shield->transform().SetLocalPosition(ice->localPosition());
}

void SpaceshipController::ActivateShield() { StartRoutine(ShieldRoutine()); }

engine::Routine SpaceshipController::ShieldRoutine() {
    if (!shield) co_return;
    // 1. A fresh bubble takes the flashes of the last one away.
    shield->SetActive(true);
    for (engine::GameObject* hit : scene().FindGameObjectsWithTag("ShieldHit")) scene().Destroy(hit);
    Audio::Get().PlayShieldActivate();
    engine::Ref<engine::SpriteRenderer> sprite = shield->GetComponentInChildren<engine::SpriteRenderer>(true);
    auto paint = [&sprite](float alpha) {
        if (sprite) sprite->SetColor(engine::Color::White().WithAlpha(alpha));
    };
    paint(0);
    float a = 0;
    // 2. Fade in.
    do {
        paint(a);
        a += Time::deltaTime();
        co_await Global::wait;
    } while (a < 1);
    // 3. Hold: longer for faster ships and higher levels.
    a = 1;
    paint(1);
    const int level = Global::Instance ? Global::Instance->player->level : 0;
    co_await engine::Seconds(2 * Spaceship::Selected().Speed + 8 + static_cast<float>(level) / 100);
    // 4.
    Audio::Get().PlayShieldDeactivate();
    // 5. Fade out.
    while (a > 0) {
        paint(a);
        a -= Time::deltaTime();
        co_await Global::wait;
    }
    // 6.
    paint(0);
    if (shield) shield->SetActive(false);
    if (Manager::Instance) Manager::Instance->RefreshBonusAmount(0);
}

void SpaceshipController::ActivateExplode() {
    Audio::Get().PlayExplosion();
    if (!explode || !ice) return;
    // The ice's place in the rig, used as a world position: the rig sits at the origin.
    scene().Instantiate(explode, &transform(), ice->localPosition(), 0);
}

void SpaceshipController::SpawnMaterializeParticle() {
    if (!materialize || !ice) return;
    engine::GameObject& p = scene().Instantiate(materialize, &transform());
    auto* sprite = p.GetComponent<engine::SpriteRenderer>();
    if (sprite && !materializeImages.empty())
        sprite->SetSprite(
            materializeImages[static_cast<size_t>(Random::Range(0, static_cast<int>(materializeImages.size())))]);
    const float radius = Random::Range(1.0f, 3.0f);
    const float angle = Random::Range(0.0f, 6.2831855f);
    Vector3 at = ice->position();
    p.transform().SetPosition({at.x + radius * std::sin(angle), at.y + radius * std::cos(angle), 0});
    const float s = Random::Range(0.1f, 1.0f);
    p.transform().SetLocalScale({s, s, 0});
    const bool flipX = Random::Range(0.0f, 1.0f) > 0.5f;
    const bool flipY = Random::Range(0.0f, 1.0f) > 0.5f;
    if (sprite) {
        sprite->SetFlipX(flipX);
        sprite->SetFlipY(flipY);
    }
}

void SpaceshipController::ActivateMaterialize() {
    for (float d = IceDurability(); d < 100; d += 2) SpawnMaterializeParticle();
    if (Manager::Instance) Manager::Instance->RefreshBonusAmount(2);
}

void SpaceshipController::ActivateMaterializeSmall() {
    const float start = IceDurability();
    for (float d = start; d < start + 20; d += 2) SpawnMaterializeParticle();
}

}  // namespace floemark
