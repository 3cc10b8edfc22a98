// Brings the frame's pointers to the interface. Added to the engine after the input
// sources, it runs right after the input is polled, before the fixed steps and Update:
// it lays out the canvases, then for each pointer (every touch, or the mouse when no
// finger is down) finds the topmost raycast target under it. A press goes to the control
// that target belongs to, if that control is interactable; a release on the same control
// clicks it. A control covered by an element of a canvas drawn above it gets nothing.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Selectable;
struct UiItem;
class UiFrame;

class EventSystem : public EngineModule {
public:
    void PollInput() override;

    // The control a press at this screen point (pixels from the bottom-left, y up) would
    // reach, interactable or not; null if none or covered by an element that is not one.
    static Selectable* ControlAt(Scene& scene, Vector2 screen);
    // Some raycast target of the interface is under the point.
    static bool IsPointerOverUI(Scene& scene, Vector2 screen);

private:
    struct PointerState {
        int id;
        Ref<Selectable> pressed;
    };
    enum class Phase { Down, Held, Up, Cancel };
    struct PointerEvent {
        int id;
        Vector2 position;
        Phase phase;
    };

    static Selectable* ControlOf(const UiItem* hit);
    void Handle(const UiFrame& frame, const PointerEvent& e);
    PointerState* Find(int id);

    std::vector<PointerState> pointers_;
};

}  // namespace engine
