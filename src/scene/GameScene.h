// Builds the game's one scene: every screen, window and template, wired together.
#pragma once

#include "engine/core/Scene.h"

namespace floemark {

void BuildGameScene(engine::Scene& scene);

}  // namespace floemark
