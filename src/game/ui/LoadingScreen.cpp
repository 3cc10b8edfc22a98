/*
 * Animates the two door halves with one routine at a time: Open and Close first stop the running
 * one and remove its steam, then start theirs. Opening waits a second, scatters the puffs, cracks
 * the doors, fades the steam and slides the halves away; the height of the upper half alone
 * decides when each movement ends. isOpen changes only when a movement has run through, so an
 * interrupted one leaves the earlier value.
 */
#include "game/ui/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/Audio.h"
#include "game/profile/Global.h"

namespace floemark {

using engine::Vector2;
using engine::Vector3;

namespace {

// Moves a door half toward `target` by at most `d`; its depth is always 0.
void MoveToward(engine::GameObject& half, Vector2 target, float d) {
    Vector2 p = half.transform().localPosition().xy();
    Vector2 delta = target - p;
    float length = delta.Length();
    // A step that would reach or pass the target lands exactly on it, which the loops comparing
    // heights rely on; from (0, 0) to (0, 2) with d 0.5 it gives (0, 0.5).
    Vector2 next = length <= d || length == 0 ? target : p + delta * (d / length);
    half.transform().SetLocalPosition({next.x, next.y, 0});
}

// A missing object reads as height 0, so the opening loops enter once more and leave through their
// null check.
float HeightOf(const LoadingScreen::ObjectRef& o) { return o ? o->transform().localPosition().y : 0; }
Vector2 PlaceOf(const LoadingScreen::ObjectRef& o) { return o ? o->transform().localPosition().xy() : Vector2{}; }

}  // namespace

void LoadingScreen::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LoadingScreen::StopDoors() {
    StopRoutine(doors_);
    for (auto& puff : smokelist)
        if (puff) scene().Destroy(puff.Get());
    smokelist.clear();
}

void LoadingScreen::Open() {
    StopDoors();
    doors_ = StartRoutine(OpenScreen());
}

void LoadingScreen::Close() {
    StopDoors();
    doors_ = StartRoutine(CloseScreen());
}

engine::Routine LoadingScreen::OpenScreen() {
    if (!Top || !Bottom) co_return;
    float v = 0;
    smokelist.clear();
    co_await engine::Seconds(1);

    Audio::Get().PlaySteam();

    if (Effect) {
        for (int i = 0; i < kPuffs; ++i) {
            engine::GameObject& puff = scene().Instantiate(Effect, &transform());
            puff.transform().SetLocalPosition({0, 0, 0});
            Vector2 at{static_cast<float>(engine::Random::Range(-155, 155)),
                       static_cast<float>(engine::Random::Range(-5, 5))};
            if (auto* r = dynamic_cast<engine::RectTransform*>(&puff.transform())) r->SetAnchoredPosition(at);
            else puff.transform().SetLocalPosition({at.x, at.y, 0});
            if (auto* body = puff.GetComponent<engine::Rigidbody2D>()) {
                Vector3 direction = engine::Random::onUnitSphere();
                body->AddForce(Vector2{direction.x, direction.y} * engine::Random::Range(5.0f, 15.0f));
            }
            smokelist.emplace_back(&puff);
        }
    }

    // The crack: both halves part by two units, faster every frame.
    while (HeightOf(Top) < 2) {
        if (!Top || !Bottom) co_return;
        // v is the step per frame and grows by the frame time: with 0.1 second frames the steps
        // are 0.1, 0.2, 0.3 and so on, reaching 2 in the sixth.
        v += engine::Time::deltaTime();
        MoveToward(*Top, {0, 2}, v);
        MoveToward(*Bottom, {0, -2}, v);
        co_await Global::wait;
    }

    // The steam fades in about a second.
    float a = 1;
    do {
        a -= engine::Time::deltaTime();
        for (auto& puff : smokelist)
            if (puff)
                if (auto* image = puff->GetComponent<engine::Image>()) image->SetColor({1, 1, 1, a > 0 ? a : 0});
        co_await Global::wait;
    } while (a > 0);

    // The slide: the halves part out of view, faster still.
    while (HeightOf(Top) < kOpenHeight) {
        if (!Top || !Bottom) co_return;
        v += 10 * engine::Time::deltaTime();
        MoveToward(*Top, PlaceOf(topPos), v);
        MoveToward(*Bottom, PlaceOf(bottomPos), v);
        co_await Global::wait;
    }
    // Set before the puffs go, so waiting callers do not sit through up to 100 more frames.
    isOpen = true;

    // The puffs go one per frame, which spreads the cost of removing them.
    for (size_t i = 0; i < smokelist.size(); ++i) {
        if (smokelist[i]) scene().Destroy(smokelist[i].Get());
        co_await Global::wait;
    }
    smokelist.clear();
}

engine::Routine LoadingScreen::CloseScreen() {
    if (!Top || !Bottom) co_return;
    auto half = [](const ObjectRef& o) { return o ? o->transform().localPosition() * 0.5f : Vector3{}; };
    // The halves start halfway, not at their resting places: from 240 the upper one begins at 120
    // and, at 300 units a second, shuts in about 0.4 seconds.
    Top->transform().SetLocalPosition(half(topPos));
    Bottom->transform().SetLocalPosition(half(bottomPos));
    co_await Global::wait;
    while (HeightOf(Top) > 0) {
        if (!Top || !Bottom) co_return;
        float d = 300 * engine::Time::deltaTime();
        MoveToward(*Top, {0, 0}, d);
        MoveToward(*Bottom, {0, 0}, d);
        co_await Global::wait;
    }
    isOpen = false;
}

}  // namespace floemark
