// A small scene that shows what the renderer and the interface can do: pixel-art ships
// made by code on a tether with an ice block, a planet cut round by a sprite mask, texts
// in three scripts, and a button, a switch and a text field to try. `--demo` shows it in
// place of the game's scene, in the window and in floemark-sim.
#pragma once

#include "engine/core/Scene.h"

namespace floemark {

void BuildDemoScene(engine::Scene& scene);

}  // namespace floemark
