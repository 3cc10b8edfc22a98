// Helpers for building the interface from game code: objects and templates with a
// rectangle transform, canvases, and the usual elements ready to use.
//
//   auto& canvas = Ui::CreateCanvas(scene, "CanvasMenu", 10);
//   auto& group = canvas.gameObject().AddComponent<CanvasGroup>();
//   auto& title = Ui::CreateText(canvas.transform(), "Title", "Floemark", 16, {200, 40});
//   auto& play = Ui::CreateButton(canvas.transform(), "ButtonPlay", "Play", {80, 24}, [] { ... });
//   Ui::Rect(play).SetAnchoredPosition({0, -60});
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

struct Ui {
    // A new object with a rectangle transform.
    static GameObject& CreateObject(Scene& scene, std::string name, Transform* parent = nullptr);
    static GameObject& CreateObject(Transform& parent, std::string name);
    // A template whose copies have a rectangle transform at the root.
    static Template MakeTemplate(std::string name, std::function<void(GameObject&)> build);

    // The rectangle of an interface object (made by these helpers or from a template
    // made by MakeTemplate); null-safe callers use dynamic_cast themselves.
    static RectTransform& Rect(GameObject& o) { return static_cast<RectTransform&>(o.transform()); }
    static RectTransform& Rect(Component& c) { return Rect(c.gameObject()); }

    // A canvas drawn at `order`. Under another canvas it draws by its own order (a window
    // over the screen it belongs to).
    static Canvas& CreateCanvas(Scene& scene, std::string name, int order, Transform* parent = nullptr);

    static Image& CreateImage(Transform& parent, std::string name, Vector2 size, Color color = Color::White(),
                              std::shared_ptr<Sprite> sprite = nullptr);
    static Text& CreateText(Transform& parent, std::string name, std::string text, int fontSize, Vector2 size,
                            TextAnchor alignment = TextAnchor::MiddleCenter);
    // An image that is a button, with its label as a child text named "Text".
    static Button& CreateButton(Transform& parent, std::string name, std::string label, Vector2 size,
                                std::function<void()> onClick = {});
    // A box with a check mark ("Checkmark") and a label ("Label") to its right.
    static Toggle& CreateToggle(Transform& parent, std::string name, std::string label, Vector2 size,
                                bool isOn = false);
    // A field with a text ("Text") and a placeholder ("Placeholder").
    static InputField& CreateInputField(Transform& parent, std::string name, Vector2 size, std::string placeholder,
                                        int characterLimit = 0);
};

}  // namespace engine
