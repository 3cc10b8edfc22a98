// The grey cover laid over a button that the player's level does not allow yet: pressing
// it plays the error sound (when sound effects are on) and shows the not-unlocked label
// where the player touched.
#pragma once

#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace floemark {

class ButtonGrayed : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioWrong;  // the game's error sound, taken on first use
    // Shows the not-unlocked label where the player touched; handed on by the builder
    // (no label without it).
    std::function<void()> showNotUnlocked;

    // Bound to the cover's press.
    void PlayWrong();
};

}  // namespace floemark
