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
    if (extensions == this) {
        extensions = nullptr;
        Canvas = nullptr;
    }
}

void Extensions::CanvasExtension::Open(engine::CanvasGroup* _canvas) {
    if (_canvas) StartRoutine(SwitchCanvas(_canvas, true));
}

void Extensions::CanvasExtension::Close(engine::CanvasGroup* _canvas) {
    if (_canvas) StartRoutine(SwitchCanvas(_canvas, false));
}

engine::Routine Extensions::CanvasExtension::SwitchCanvas(engine::Ref<engine::CanvasGroup> group, bool _open) {
    if (_open) {
        group->SetAlpha(0);
        group->gameObject().SetActive(true);
        for (;;) {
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
