#include "scene/GameScene.h"

namespace floemark {

void BuildGameScene(engine::Scene& scene) {
    // The scene's screens arrive with the game's subsystems.
    scene.CreateObject("Main Camera");
}

}  // namespace floemark
