// Canvas fades: a group of interface elements fades in or out over one second. The fades
// run on the one fade runner, not on the faded group, so a fade out can hide its own
// group and still finish. A fade stops a fade of the other direction still running on
// the same group: the last word counts (two fades of one direction run on together).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace floemark::Korvanti {

class Extensions : public engine::Component {
public:
    class CanvasExtension : public engine::Component {
    public:
        // Fades the group in: shown at alpha 0, opaque and interactable after a second.
        void Open(engine::CanvasGroup* _canvas);
        // Fades the group out: it refuses input at once and is hidden when transparent.
        void Close(engine::CanvasGroup* _canvas);

    private:
        engine::Routine SwitchCanvas(engine::Ref<engine::CanvasGroup> _canvas, bool _open);
        void Fade(engine::CanvasGroup* group, bool open);

        struct Running {
            engine::Ref<engine::CanvasGroup> group;
            bool open;
            engine::RoutineHandle routine;
        };
        std::vector<Running> running_;
    };

    static inline Extensions* extensions = nullptr;
    static inline CanvasExtension* Canvas = nullptr;
    static inline const engine::EndOfFrame waitForEndOfFrame{};

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace floemark::Korvanti
