/*
 * Turns the frame's touches or mouse state into pointer events and delivers them to controls as
 * presses, releases and clicks. PollInput builds the events, drops pointers that have gone, and
 * passes the rest to Handle along with one UiFrame for hit testing. Between frames pointers_
 * remembers which control each pointer pressed, so a release can be matched with its press. Tints
 * are refreshed last, after the presses have changed the controls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFrame.h"

namespace engine {

namespace {
// The id under which the mouse shares pointers_ with the touches.
constexpr int kMousePointer = -1;
}  // namespace

Selectable* EventSystem::ControlOf(const UiItem* hit) {
    if (!hit) return nullptr;
    // Climbs from the graphic that was hit, so a press on a label inside a button finds the
    // button. Disabled controls are passed over, but one that is merely not interactable is
    // returned and so keeps the press from reaching a control above it.
    for (Transform* t = &hit->graphic->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

Selectable* EventSystem::ControlAt(Scene& scene, Vector2 screen) {
    UiFrame frame = UiFrame::Build(scene);
    return ControlOf(frame.Raycast(screen));
}

bool EventSystem::IsPointerOverUI(Scene& scene, Vector2 screen) {
    return UiFrame::Build(scene).Raycast(screen) != nullptr;
}

EventSystem::PointerState* EventSystem::Find(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void EventSystem::PollInput() {
    Scene* scene = Scene::Active();
    if (!scene) return;
    Canvas::UpdateLayout(*scene);

    std::vector<PointerEvent> events;
    const InputFrame& in = Input::frame();
    if (!in.touches.empty()) {
        for (const Touch& t : in.touches) {
            Phase p = t.phase == TouchPhase::Began      ? Phase::Down
                      : t.phase == TouchPhase::Ended    ? Phase::Up
                      : t.phase == TouchPhase::Canceled ? Phase::Cancel
                                                        : Phase::Held;
            events.push_back({t.fingerId, t.position, p});
        }
    } else {
        if (in.pointerPressed) events.push_back({kMousePointer, in.pointer, Phase::Down});
        // A press and a release in the same frame give Down and then Up, so a quick click is
        // complete. Held is sent only when neither happened.
        if (in.pointerReleased) events.push_back({kMousePointer, in.pointer, Phase::Up});
        else if (in.pointerHeld && !in.pointerPressed) events.push_back({kMousePointer, in.pointer, Phase::Held});
    }
    // Pointers that vanished without coming up let go of what they held.
    std::erase_if(pointers_, [&](PointerState& p) {
        // This is what Held events are for: Handle ignores them, but they keep the pointer's entry
        // alive here.
        bool seen = std::any_of(events.begin(), events.end(), [&](const PointerEvent& e) { return e.id == p.id; });
        if (!seen && p.pressed) p.pressed->PointerUp();
        return !seen;
    });

    // Building a UiFrame is skipped while pointers are merely held.
    bool acts = std::any_of(events.begin(), events.end(), [](const PointerEvent& e) { return e.phase != Phase::Held; });
    if (acts) {
        UiFrame frame = UiFrame::Build(*scene);
        for (const auto& e : events) Handle(frame, e);
    }
    for (Selectable* s : Selectable::Live())
        if (&s->scene() == scene) s->RefreshTint();
}

void EventSystem::Handle(const UiFrame& frame, const PointerEvent& e) {
    switch (e.phase) {
        case Phase::Down: {
            Selectable* target = ControlOf(frame.Raycast(e.position));
            // A press anywhere but on the field being edited ends the editing.
            if (InputField* f = InputField::focused(); f && f != target) f->DeactivateInputField();
            // A second Down for a known id releases the earlier press first, keeping one entry per
            // id.
            if (PointerState* old = Find(e.id)) {
                if (old->pressed) old->pressed->PointerUp();
                std::erase_if(pointers_, [&](const PointerState& p) { return p.id == e.id; });
            }
            PointerState state{e.id, nullptr};
            if (target && target->IsInteractable()) {
                state.pressed = target;
                target->PointerDown();
            }
            pointers_.push_back(state);
            break;
        }
        case Phase::Held: break;
        case Phase::Up:
        case Phase::Cancel: {
            PointerState* p = Find(e.id);
            if (!p) break;
            // Taken out before the erase, which invalidates p. The entry is gone before the
            // control's own code runs.
            Selectable* pressed = p->pressed.Get();
            std::erase_if(pointers_, [&](const PointerState& s) { return s.id == e.id; });
            if (!pressed) break;
            pressed->PointerUp();
            // Checked after PointerUp, so a control that was disabled meanwhile, or a pointer that
            // slid off it, gets the release without a click. Cancel never clicks.
            if (e.phase == Phase::Up && pressed->isActiveAndEnabled() && pressed->IsInteractable() &&
                ControlOf(frame.Raycast(e.position)) == pressed)
                pressed->Click();
            break;
        }
    }
}

}  // namespace engine
