#include "scene/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace floemark {

void BuildGameScene(engine::Scene& scene) {
    // The scene's screens arrive with the game's subsystems.
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
}

}  // namespace floemark
