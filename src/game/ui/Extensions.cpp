/*
 * Registers one fade runner and drives canvas alpha through it. Awake adds the runner to its own
 * object and publishes it; Open and Close both go through Fade, which drops finished entries,
 * stops an opposite fade on the same group and records the new one. SwitchCanvas then changes the
 * alpha by the frame time each frame.
 */
#include "game/ui/Extensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace floemark::Korvanti {

void Extensions::Awake() {
    extensions = this;
    Canvas = &gameObject().AddComponent<CanvasExtension>();
}

void Extensions::OnDestroy() {
    // Another instance may have taken over the statics by now; then they must stay.
    if (extensions == this) {
        extensions = nullptr;
        Canvas = nullptr;
    }
}

void Extensions::CanvasExtension::Open(engine::CanvasGroup* _canvas) { Fade(_canvas, true); }

void Extensions::CanvasExtension::Close(engine::CanvasGroup* _canvas) { Fade(_canvas, false); }

void Extensions::CanvasExtension::Fade(engine::CanvasGroup* group, bool open) {
    if (!group) return;
    // A fade the other way would fight this one over the alpha and the input flag (a
    // hint opened while the start-up still fades it out would vanish): it stops.
    std::erase_if(running_, [&](Running& r) {
        if (!r.group || !r.routine.IsRunning()) return true;
        if (r.group == group && r.open != open) {
            StopRoutine(r.routine);
            return true;
        }
        return false;
    });
    engine::RoutineHandle h = StartRoutine(SwitchCanvas(group, open));
    if (h.IsRunning()) running_.push_back({group, open, h});
}

engine::Routine Extensions::CanvasExtension::SwitchCanvas(engine::Ref<engine::CanvasGroup> group, bool _open) {
    if (_open) {
        group->SetAlpha(0);
        group->gameObject().SetActive(true);
        for (;;) {
            // The group may be destroyed between frames, so it is tested again after each wait.
            if (!group) co_return;
            if (group->alpha() >= 1) {
                group->SetInteractable(true);
                group->SetAlpha(1);
                co_return;
            }
            group->SetAlpha(group->alpha() + engine::Time::deltaTime());
            co_await waitForEndOfFrame;
        }
    }
    // Starts at full alpha even when a fade in was cut short: a group at 0.4 jumps to 1 and then
    // takes a full second.
    group->SetAlpha(1);
    group->SetInteractable(false);
    for (;;) {
        if (!group) co_return;
        if (group->alpha() <= 0) {
            group->SetAlpha(0);
            group->gameObject().SetActive(false);
            co_return;
        }
        group->SetAlpha(group->alpha() - engine::Time::deltaTime());
        co_await waitForEndOfFrame;
    }
}

}  // namespace floemark::Korvanti
