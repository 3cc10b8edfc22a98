#include "scene/GameScene.h"

#include "scene/SceneParts.h"

namespace floemark {

void BuildGameScene(engine::Scene& scene) {
    SceneParts parts{scene};
    BuildCore(parts);
    BuildFlightWorld(parts);
    BuildOverlays(parts);
    BuildStartupScreens(parts);
    BuildSettingsAndAdverts(parts);
}

}  // namespace floemark
