// Where the mixer's sound goes: a sound card through SDL, or nowhere (the silent device
// of headless runs and of machines without sound). Every device keeps the same mixer, so
// sources behave the same on all of them.
#pragma once

#include "engine/audio/Mixer.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    Mixer& mixer() { return mixer_; }

    // A frame of `seconds` of game time has begun. The silent device moves its voices on
    // by it; a sound card plays on its own clock and ignores it.
    virtual void FramePassed(double seconds) = 0;
    // The game is paused (window hidden or unfocused): the sound holds too.
    virtual void SetPaused(bool paused) = 0;

protected:
    Mixer mixer_;
};

}  // namespace engine
