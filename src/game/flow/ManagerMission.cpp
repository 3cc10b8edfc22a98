// Mission preparation: the not-unlocked note.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/Manager.h"

namespace floemark {

void Manager::SpawnNotUnlocked() {
    if (!text_notUnlocked) return;
    // Where the finger or the mouse is, through the main camera.
    engine::Vector2 screen = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                             : engine::Input::pointerPosition();
    engine::Vector3 world{screen.x, screen.y, 0};
    if (engine::Camera* camera = engine::Camera::main()) world = camera->ScreenToWorldPoint(world);
    engine::Transform* parent = canvasAlwaysActive ? &canvasAlwaysActive->transform() : nullptr;
    engine::GameObject& note = scene().Instantiate(text_notUnlocked, parent, world, 0);
    // Drawn on top of the canvas it sits in.
    if (auto* canvas = note.GetComponent<engine::Canvas>()) canvas->SetOverrideSorting(true);
    engine::Vector3 local = note.transform().localPosition();
    note.transform().SetLocalPosition({local.x, local.y, 0});
}

}  // namespace floemark
