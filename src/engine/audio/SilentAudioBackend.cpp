/*
 * Advances the mixer by rounding the total elapsed time, not each frame's, so rounding errors do
 * not add up.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

namespace engine {

void SilentAudioBackend::FramePassed(double seconds) {
    if (paused_ || !(seconds > 0)) return;
    clock_ += seconds;
    int64_t target = std::llround(clock_ * Mixer::kOutputFrequency);
    mixer_.Advance(target - framesDone_);
    framesDone_ = target;
}

}  // namespace engine
