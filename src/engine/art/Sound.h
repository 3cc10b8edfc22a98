// The game's sounds made by code: a small synthesizer of tones (sine, square, triangle,
// saw) and noise, each shaped by an ADSR envelope and optionally swept in pitch, then
// mixed and strung together into one clip. Mono, 44.1 kHz. Building is fast (a second of
// sound in a fraction of a millisecond), so the whole sound set is made at start-up.
//
//     Sound blip = Sound::Tone({.wave = Wave::Square, .seconds = 0.08f, .frequency = 880});
//     Sound coin = Sound(blip).Then(Sound::Tone({.wave = Wave::Square, .seconds = 0.12f, .frequency = 1320}));
//     engine::AudioClipRef clip = coin.ToClip("coins");
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Loudness over a tone's life: rise to full in `attack` seconds, fall to `sustain` (0..1)
// in `decay` seconds, hold, and fade to nothing over the last `release` seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

struct Tone {
    Wave wave = Wave::Sine;
    float seconds = 0.2f;
    // Hz at the start. For noise: how often a new random value is drawn (0: every
    // sample, the hiss of white noise; lower rumbles).
    float frequency = 440.0f;
    // Hz at the end, reached along an even glide in musical pitch; 0 keeps `frequency`.
    float endFrequency = 0.0f;
    float volume = 0.5f;  // peak level, 0..1
    Envelope envelope{};
    float duty = 0.5f;  // square: the share of each cycle spent high
    uint32_t seed = 1;  // noise: the same seed gives the same noise
};

class Sound {
public:
    static constexpr int kFrequency = AudioClip::kFrequency;

    Sound() = default;
    explicit Sound(std::vector<float> samples) : samples_(std::move(samples)) {}

    static Sound Tone(const engine::Tone& tone);
    static Sound Silence(float seconds);

    // Adds `other` in, starting `atSeconds` into this sound, at `gain`; this sound grows
    // if the other runs past its end.
    Sound& Mix(const Sound& other, float atSeconds = 0, float gain = 1);
    // Appends `other` after this sound's end.
    Sound& Then(const Sound& other);
    Sound& Gain(float gain);
    // A gentle one-pole low-pass: dull noise into rumble and steam.
    Sound& LowPass(float cutoffHz);

    float seconds() const { return static_cast<float>(samples_.size()) / kFrequency; }
    const std::vector<float>& samples() const { return samples_; }

    // The finished clip; samples beyond -1..1 are clipped.
    AudioClipRef ToClip(std::string name) const;

private:
    std::vector<float> samples_;
};

}  // namespace engine
