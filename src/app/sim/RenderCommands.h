// floemark-sim's commands for pictures and the interface: `screenshot FILE.png` draws the
// current frame into a PNG; `tap NAME` presses the visible, interactable control whose
// object is named NAME the way a pointer does, and runs frames until it has clicked.
// NAME may be a path, PARENT/CHILD/..., from the first object named PARENT ("WindowSpaceships/
// Close": the close cross of that window, whatever other windows' crosses are called).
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

// Taps the control as `tap` does; the reason when it cannot be pressed or did not click.
std::optional<std::string> TapControl(SimDriver& driver, const std::string& name);

}  // namespace floemark
