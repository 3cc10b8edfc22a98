// A button that cannot act for now says so, before and when it is pressed: its face shows
// dimmed, a note beside it says why ("Not enough coins"), and a press plays the error
// sound (when sound effects are on) and makes the note jump, and does nothing else. The
// button keeps taking presses, so that it can answer them; what it would do checks its own
// condition again, so a press while it cannot act changes nothing.
#pragma once

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace floemark {

class ButtonWhyNot : public engine::Component {
public:
    // What the button needs to act (coins for its price, a page to open); none: it always can.
    std::function<bool()> canAct;
    // The word of why, shown only while the button cannot act.
    engine::Ref<engine::GameObject> note;

    bool CanAct() const { return !canAct || canAct(); }

    // Listens to the presses of the button on the same object.
    void Start() override;
    void LateUpdate() override;

    // How long the note stays enlarged after a press that could not act, in seconds.
    static constexpr float kJump = 0.3f;

private:
    void Pressed();
    engine::Ref<engine::AudioSource> audioWrong_;
    float jump_ = 0;
};

}  // namespace floemark
