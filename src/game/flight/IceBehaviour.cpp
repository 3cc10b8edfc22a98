#include "game/flight/IceBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"

namespace floemark {

void IceBehaviour::Start() {
    CalculateScale();
    if (textIceLeft) textIceLeft->SetColor(textIceColor.WithAlpha(0));
    circleCollider = GetComponent<engine::CircleCollider2D>();
}

void IceBehaviour::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void IceBehaviour::Update() {
    if (textIceLeft) {
        // The label sits above the block, on whole canvas units.
        engine::Transform& label = textIceLeft->transform();
        engine::Vector3 at = transform().position();
        label.SetPosition({at.x, at.y + offset, 0});
        engine::Vector3 local = label.localPosition();
        label.SetLocalPosition({engine::mathf::RoundToEven(local.x), engine::mathf::RoundToEven(local.y), 0});
    }
    if (circleCollider && Manager::Instance) circleCollider->SetEnabled(Manager::Instance->canControlUpDownMovement);
}

void IceBehaviour::CalculateScale() {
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
    StopRoutine(IceT);
    IceT = StartRoutine(ShowIcePercent());
}

engine::Routine IceBehaviour::ShowIcePercent() {
    offset = durability / 400;
    durability = std::clamp(durability, 0.0f, 100.0f);
    if (!textIceLeft) co_return;
    textIceLeft->SetText(std::to_string(static_cast<int>(durability)) + "%");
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
    textIceLeft->SetColor(textIceColor.WithAlpha(0));
}

void IceBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) { HitByAsteroid(collision); }
void IceBehaviour::OnTriggerEnter2D(engine::Collider2D&) {}
void IceBehaviour::HitByAsteroid(const engine::Collision2D&) {}

}  // namespace floemark
