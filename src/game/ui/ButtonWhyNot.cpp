/*
 * Answers presses that cannot act and keeps the note in step with the condition. A press only
 * starts a countdown; the late update asks the condition again, shows or hides the note and turns
 * the time left into its size.
 */
#include "game/ui/ButtonWhyNot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/audio/Audio.h"

namespace floemark {

void ButtonWhyNot::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) return;
    button->onClick.AddListener(*this, [self = engine::Ref<ButtonWhyNot>(this)] {
        if (self) self->Pressed();
    });
}

void ButtonWhyNot::Pressed() {
    if (CanAct()) return;
    if (!audioWrong_) audioWrong_ = Audio::Get().audioWrong;
    if (audioWrong_ && Audio::Get().isEnabled) audioWrong_->Play();
    jump_ = kJump;
}

void ButtonWhyNot::LateUpdate() {
    const bool shown = !CanAct();
    if (!note) return;
    if (note->activeSelf() != shown) note->SetActive(shown);
    // With 0.15 s left the note is 1.125 times its size. Becoming able to act clears the jump, so
    // a note shown again starts at its normal size.
    jump_ = shown ? std::max(0.0f, jump_ - engine::Time::deltaTime()) : 0;
    // A quarter larger at the press, back to its size as the jump runs out.
    const float s = 1 + 0.25f * jump_ / kJump;
    if (note->transform().localScale().x != s) note->transform().SetLocalScale({s, s, 1});
}

}  // namespace floemark
