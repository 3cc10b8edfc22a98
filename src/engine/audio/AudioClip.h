// A sound in memory: float samples from -1 to 1, mono or stereo (interleaved), at 44.1 kHz
// unless told otherwise. Clips are shared and never change once made, so the mixer can
// keep playing one the game no longer holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kFrequency = 44100;

    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int frequency = kFrequency);
    static std::shared_ptr<const AudioClip> Make(std::string name, std::vector<float> samples, int channels = 1,
                                                 int frequency = kFrequency);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Samples per channel.
    int frameCount() const { return frames_; }
    // Seconds, at normal pitch.
    float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int frequency_;
    int frames_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
