// Interface particles: a burst of forty coloured squares out of a point on the canvas
// (the gift of a reward), each fading out and removing itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Picture.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace floemark {

// The colours of a palette picture's bottom row, left to right.
std::vector<engine::Color> ReadPalette(const engine::Picture& palette);

class CanvasParticle : public engine::Component {
public:
    static inline CanvasParticle* Instance = nullptr;
    engine::Picture palette;
    std::vector<engine::Color> colors;
    engine::Template particle;  // an interface image with a 2D body and UIParticleDestroy

    void Start() override;
    void OnDestroy() override;
    // Bursts the particles at a 2D world position.
    void Spawn(engine::Vector2 position);

    static constexpr int kParticles = 40;
};

class UIParticleDestroy : public engine::Component {
public:
    void Start() override { StartRoutine(FadeOut()); }

private:
    engine::Routine FadeOut();
};

}  // namespace floemark
