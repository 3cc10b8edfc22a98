/*
 * Plays the flash as one routine that changes only the sprite's alpha and destroys the object at
 * the end.
 */
#include "game/flight/BonusShieldHit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"

namespace floemark {

engine::Routine BonusShieldHit::FlashRoutine() {
    auto* sprite = GetComponentInChildren<engine::SpriteRenderer>();
    auto paint = [sprite](float alpha) {
        if (sprite) sprite->SetColor(engine::Color::White().WithAlpha(alpha));
    };
    // Ten steps from 0 to 0.9; full alpha is painted after the loop, where the hold of 0.2 s
    // begins.
    for (int i = 0; i <= 9; ++i) {
        paint(static_cast<float>(i) / 10);
        co_await engine::Seconds(0.01f);
    }
    paint(1);
    co_await engine::Seconds(0.2f);
    for (int i = 10; i >= 1; --i) {
        paint(static_cast<float>(i) / 10);
        co_await engine::Seconds(0.01f);
    }
    scene().Destroy(&gameObject());
}

}  // namespace floemark
