// The device that makes no sound: voices move on by game time, so a clip of half a
// second is playing for half a second of frames and then not, as it would on a speaker.
// Headless runs always use it; the window falls back to it when no sound card opens.
#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    void FramePassed(double seconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }

private:
    // Game time is counted in whole output frames, so 30 frames of 1/60 s are exactly
    // 22050 samples and clip ends fall on the frame they belong to.
    double clock_ = 0;
    int64_t framesDone_ = 0;
    bool paused_ = false;
};

}  // namespace engine
