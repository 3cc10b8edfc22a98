/*
 * Lets a script take pictures and press controls by name. TapTarget only looks: it finds the
 * control and checks that a pointer at its centre would reach it. TapControl calls it first, then
 * plays a press and a release at that point and steps the driver until the control's click count
 * rises. The pointer goes through the scripted input when the host has one, and otherwise straight
 * into the engine's input frame.
 */
#include "app/sim/RenderCommands.h"

#include <cmath>
#include <ostream>

#include "app/sim/SimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFrame.h"

namespace floemark {

namespace {
// A click takes a press frame and a release frame; a few more allow for a control that
// reacts late.
constexpr int kTapFrames = 4;
}  // namespace

// The checks run from finding the control to what covers it, and the first failure is the answer.
// x and y are set only once the position is known, so they may hold a point even when a later
// check refuses.
std::optional<std::string> TapTarget(engine::Scene& scene, const std::string& name, float& x, float& y) {
    engine::Selectable* control = nullptr;
    // These two only choose the message when no usable control turns up.
    bool named = false, hidden = false;
    // "Window/Close": the object at that path under the first object named Window.
    const size_t slash = name.find('/');
    // Without a slash, npos makes this the whole name.
    const std::string first = name.substr(0, slash);
    auto consider = [&](engine::GameObject& o) {
        named = true;
        if (!o.activeInHierarchy()) {
            hidden = true;
            return;
        }
        for (engine::Selectable* s : o.GetComponents<engine::Selectable>())
            if (s->isActiveAndEnabled()) {
                control = s;
                return;
            }
    };
    bool rootFound = false;
    // A plain name keeps searching past hidden namesakes until one has a usable control. A path
    // commits to the first object with the root's name, even if the rest of the path is not found
    // there.
    scene.ForEachObject([&](engine::GameObject& o) {
        if (control || rootFound || o.name() != first || o.IsPendingDestroy()) return;
        if (slash == std::string::npos) return consider(o);
        rootFound = true;
        if (engine::Transform* t = o.transform().Find(name.substr(slash + 1))) consider(t->gameObject());
    });
    if (!control) {
        if (!named) return "no object named '" + name + "'";
        if (hidden) return "'" + name + "' is not shown";
        return "'" + name + "' is not a button or other control";
    }
    auto* rt = dynamic_cast<engine::RectTransform*>(&control->transform());
    if (!rt) return "'" + name + "' is not on a canvas";
    if (!control->IsInteractable()) return "'" + name + "' is not interactable";
    // A group faded to nothing may still be active and interactable, so its opacity needs a check
    // of its own.
    if (engine::GroupStateOf(control->gameObject()).alpha <= 0) return "'" + name + "' is transparent";

    engine::UiFrame frame = engine::UiFrame::Build(scene);
    engine::Rect r = rt->rect();
    engine::Vector2 world = rt->LocalToWorldMatrix().Apply(r.center());
    engine::Vector2 px = frame.view().WorldToPixels().Apply(world);
    x = px.x;
    // The view counts pixels down from the top and callers expect them from the bottom: on a
    // screen 800 high, 200 becomes 600.
    y = static_cast<float>(frame.view().height) - px.y;
    if (x < 0 || y < 0 || x >= frame.view().width || y >= frame.view().height)
        return "'" + name + "' is off the screen";
    const engine::UiItem* hit = frame.Raycast({x, y});
    if (!hit) return "nothing catches the pointer on '" + name + "'";
    engine::Selectable* reached = engine::EventSystem::ControlAt(scene, {x, y});
    // Controls are compared, not graphics, because the topmost graphic may be just a part of the
    // wanted control; the hit itself only names the culprit.
    if (reached != control) return "'" + name + "' is covered by '" + hit->graphic->gameObject().name() + "'";
    return std::nullopt;
}

// The finger a tap uses; far from the real and the steering fingers' ids.
constexpr int kTapFinger = 50;

std::optional<std::string> TapControl(SimDriver& driver, const std::string& name) {
    engine::Scene& scene = driver.host().scene();
    float x = 0, y = 0;
    if (auto why = TapTarget(scene, name, x, y)) return why;
    // No frame has run since TapTarget accepted this point, so the lookup finds the same control
    // and cannot be null.
    engine::Selectable* control = engine::EventSystem::ControlAt(scene, {x, y});
    engine::Ref<engine::Selectable> watched(control);
    // Clicks are counted from here, since the control may have been clicked before.
    int before = control->clickCount();
    // A tap is a finger that goes down on the control and lifts on the next frame,
    // through the same input source a script's touches take.
    engine::ScriptedInput* input = driver.host().scriptedInput();
    engine::InputFrame f, idle;
    f.pointer = idle.pointer = {x, y};
    // Frame 0 presses, frame 1 releases, and frames 2 and 3 only wait. The loop ends early once
    // the click shows.
    for (int i = 0; i < kTapFrames; ++i) {
        if (input) {
            if (i < 2)
                input->SetTouch(kTapFinger, {x, y}, i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Ended);
        } else {
            f.pointerPressed = i == 0;
            f.pointerHeld = i == 0;
            f.pointerReleased = i == 1;
            engine::Input::SetFrame(f);
        }
        driver.Frames(1);
        // Must come before clickCount is read: the click may have destroyed the control, and the
        // handle is then empty.
        if (!watched) {
            if (!input) engine::Input::SetFrame(idle);
            return std::nullopt;  // clicked and gone: a button that removes itself
        }
        if (watched->clickCount() > before) break;
    }
    // Leaves the pointer in place with nothing pressed or released, so the tap's last state does
    // not carry into later frames.
    if (!input) engine::Input::SetFrame(idle);
    if (watched && watched->clickCount() == before) return "'" + name + "' did not click";
    return std::nullopt;
}

void AddRenderCommands(SimDriver& driver) {
    driver.AddCommand("screenshot", "screenshot FILE.png", "draw the current frame into a PNG picture",
                      [&driver](const std::vector<std::string>& a, std::ostream&) -> std::optional<std::string> {
                          // The length test comes first because size() - 4 would wrap on a shorter
                          // name. It also demands a character before the ending: "a.png" passes,
                          // ".png" does not.
                          if (a.size() != 1 || a[0].size() < 5 || a[0].substr(a[0].size() - 4) != ".png")
                              return "screenshot needs one file name ending in .png";
                          engine::RenderModule* r = driver.host().renderer();
                          if (!r) return "there is no renderer: " + driver.host().rendererError();
                          // Draws the scene as it stands without advancing a frame; SavePng's
                          // answer then becomes the command's.
                          r->Render(driver.host().scene());
                          return r->SavePng(a[0]);
                      });
    driver.AddCommand("tap", "tap NAME",
                      "press and release the visible, interactable control named NAME (or at PARENT/PATH)",
                      [&driver](const std::vector<std::string>& a, std::ostream&) -> std::optional<std::string> {
                          if (a.size() != 1) return "tap needs the name of one object";
                          return TapControl(driver, a[0]);
                      });
}

}  // namespace floemark
