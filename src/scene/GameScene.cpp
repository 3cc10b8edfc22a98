/*
 * Passes one shared SceneParts through a fixed sequence of scene builders.
 */
#include "scene/GameScene.h"

#include "scene/SceneParts.h"

namespace floemark {

void BuildGameScene(engine::Scene& scene) {
    SceneParts parts{scene};
    BuildCore(parts);
    BuildFlightWorld(parts);
    // Writes through parts.manager and parts.tutorial, so both must be set by now.
    BuildOverlays(parts);
    BuildScreens(parts);
    BuildStartupScreens(parts);
    BuildFirstRun(parts);
    BuildSettingsAndAdverts(parts);
    ConnectWindows(parts);
}

}  // namespace floemark
