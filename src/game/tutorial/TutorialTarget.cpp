/*
 * Runs a target's life as two fades of one alpha: enabling it starts the fade in, and the first
 * accepted touch swaps that for a fade out that ends in its destruction. Solid contacts and
 * triggers meet in one method, where a flag that is set once and never cleared lets a single touch
 * count.
 */
#include "game/tutorial/TutorialTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Audio.h"
#include "game/profile/Global.h"

namespace floemark {

using engine::Time;

bool TutorialTarget::Collects(const engine::GameObject& other) {
    return other.CompareTag("Spaceship") || other.CompareTag("Ice");
}

void TutorialTarget::Paint(float alpha) {
    if (srenderer) srenderer->SetColor(engine::Color::White().WithAlpha(alpha));
}

void TutorialTarget::OnEnable() {
    srenderer = GetComponent<engine::SpriteRenderer>();
    Paint(0);
    appearHandle = StartRoutine(AppearRoutine());
}

void TutorialTarget::OnCollisionEnter2D(const engine::Collision2D& collision) { Touched(collision.gameObject); }

void TutorialTarget::OnTriggerEnter2D(engine::Collider2D& other) { Touched(&other.gameObject()); }

void TutorialTarget::Touched(const engine::GameObject* other) {
    // Later contacts during the fade out end here, so the sound and the fade start once.
    if (collected || !other || !Collects(*other)) return;
    collected = true;
    // A target touched while it still fades in stops fading in: two fades would fight
    // over its colour.
    StopRoutine(appearHandle);
    StartRoutine(CollectedRoutine());
}

engine::Routine TutorialTarget::AppearRoutine() {
    float a = 0;
    do {
        a += Time::deltaTime();
        // The last step may pass 1: from 0.99, a frame of 0.02 s paints 1.01.
        Paint(a);
        co_await Global::wait;
    } while (a < 1);
}

engine::Routine TutorialTarget::CollectedRoutine() {
    // Counts down from 1 even when the touch cut the fade in short at, say, 0.4.
    float a = 1;
    Audio::Get().PlayCollect();
    for (;;) {
        if (a > 0) {
            a -= Time::deltaTime();
            Paint(a);
            co_await Global::wait;
        } else {
            scene().Destroy(&gameObject());
            co_return;
        }
    }
}

}  // namespace floemark
