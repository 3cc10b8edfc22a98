/*
 * Plays the label's whole life in one coroutine, Run, started by Start: it finds the two texts,
 * snaps the position to whole units, fades in, waits, fades out and destroys the object.
 */
#include "game/ui/TextNotUnlocked.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/profile/Global.h"

namespace floemark {

float TextNotUnlocked::RoundHalfEven(float v) {
    float r = std::round(v);  // halves away from zero
    // For 2.5, round gives 3, but the fraction is exactly 0.5, so the result is 2 * round(1.25) =
    // 2.
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v / 2.0f);
    return r;
}

void TextNotUnlocked::Start() { StartRoutine(Run()); }

void TextNotUnlocked::SetAlpha(float a) {
    float alpha = a < 0 ? 0 : a > 1 ? 1 : a;
    for (engine::Text* t : {topText.Get(), shadowText.Get()})
        if (t) {
            engine::Color c = t->color();
            c.a = alpha;
            t->SetColor(c);
        }
}

engine::Routine TextNotUnlocked::Run() {
    auto texts = gameObject().GetComponentsInChildren<engine::Text>(true);
    if (!texts.empty()) topText = texts[0];
    if (texts.size() > 1) shadowText = texts[1];
    SetAlpha(0);

    engine::Vector3 p = transform().localPosition();
    transform().SetLocalPosition({RoundHalfEven(p.x), RoundHalfEven(p.y), p.z});

    float a = 0;
    do {
        // At 5 per second a fade takes about 0.2 seconds; the last step may pass 1, which SetAlpha
        // clamps.
        a += 5 * engine::Time::deltaTime();
        SetAlpha(a);
        co_await Global::wait;
    } while (a < 1);

    co_await engine::Seconds(0.5f);

    while (a > 0) {
        a -= 5 * engine::Time::deltaTime();
        SetAlpha(a);
        co_await Global::wait;
    }
    scene().Destroy(&gameObject());
}

}  // namespace floemark
