/*
 * Scatters copies of a template from one point and lets each fade away by itself. The palette is
 * read once at start, and Spawn then draws each copy's colour, size and push from the shared
 * random generator. The fade routine destroys its own object, so the spawner keeps no list of
 * copies.
 */
#include "game/graphics/CanvasParticle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/Audio.h"
#include "game/profile/Global.h"

namespace floemark {

std::vector<engine::Color> ReadPalette(const engine::Picture& palette) {
    std::vector<engine::Color> out;
    out.reserve(static_cast<size_t>(std::max(0, palette.width())));
    for (int x = 0; x < palette.width(); ++x) out.push_back(palette.GetColor(x, 0));
    return out;
}

void CanvasParticle::Start() {
    Instance = this;
    colors = ReadPalette(palette);
}

void CanvasParticle::OnDestroy() {
    // Left alone when a later Start has already put another spawner in Instance.
    if (Instance == this) Instance = nullptr;
}

void CanvasParticle::Spawn(engine::Vector2 position) {
    Audio::Get().PlayReward();
    for (int i = 0; i < kParticles; ++i) {
        engine::GameObject& p = scene().Instantiate(particle, &transform());
        p.transform().SetPosition({position.x, position.y, 0});
        if (auto* image = p.GetComponent<engine::Image>(); image && !colors.empty())
            image->SetColor(colors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(colors.size())))]);
        int n = engine::Random::Range(8, 32);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&p.transform()))
            rect->SetSize({static_cast<float>(n), static_cast<float>(n)});
        // The direction is a unit vector in three dimensions whose z is dropped, so the push is at
        // most f: (0.6, 0, 0.8) with f = 50 gives (30, 0).
        engine::Vector3 dir = engine::Random::onUnitSphere();
        int f = engine::Random::Range(10, 100);
        if (auto* body = p.GetComponent<engine::Rigidbody2D>())
            body->AddRelativeForce({dir.x * static_cast<float>(f), dir.y * static_cast<float>(f)});
    }
}

engine::Routine UIParticleDestroy::FadeOut() {
    engine::Ref<engine::Image> image = GetComponent<engine::Image>();
    float a = 1;
    // Alpha falls by elapsed time, not by frame: steps of 0.25 s show 1, 0.75, 0.5 and 0.25, then
    // the object goes.
    while (a > 0) {
        if (image) image->SetColor(image->color().WithAlpha(a));
        a -= engine::Time::deltaTime();
        co_await Global::wait;
    }
    scene().Destroy(&gameObject());
}

}  // namespace floemark
