/*
 * Settles channels, rate and sample count once, at construction, so that code reading a clip can
 * index samples by frame without checking them again.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels == 2 ? 2 : 1),
      frequency_(frequency > 0 ? frequency : kFrequency) {
    // A stereo clip with an odd sample count drops its unpaired last sample.
    samples_.resize(samples_.size() / static_cast<size_t>(channels_) * static_cast<size_t>(channels_));
    // Counts frames, not samples: five stereo samples were cut to four above, which gives 2 frames
    // here.
    frames_ = static_cast<int>(samples_.size() / static_cast<size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, std::vector<float> samples, int channels,
                                                 int frequency) {
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

}  // namespace engine
