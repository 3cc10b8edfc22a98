// floemark-sim's commands for pictures and the interface: `screenshot FILE.png` draws the
// current frame into a PNG; `tap NAME` presses the visible, interactable control whose
// object is named NAME the way a pointer does, and runs frames until it has clicked.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace floemark {

class SimDriver;

void AddRenderCommands(SimDriver& driver);

// Why the control named `name` cannot be pressed now, or nothing if it can; sets x and y
// to the point a pointer would press (screen pixels from the bottom-left, y up).
std::optional<std::string> TapTarget(engine::Scene& scene, const std::string& name, float& x, float& y);

}  // namespace floemark
