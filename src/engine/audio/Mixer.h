// The voices that are sounding and the sum of them: every playing clip is a voice with its
// own volume and pitch, read through linear resampling (pitch 2 plays an octave up in half
// the time). The SDL device mixes the voices into its output from its own thread; the
// silent device only moves them on by game time. Both step the voices the same way, so a
// clip lasts as long with or without a sound card.
//
// Thread-safe: the device thread and the main thread take turns through one lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate, 0..kMaxPitch; 0 holds the voice in place
    bool loop = false;
    bool mute = false;  // a muted voice runs on unheard
};

class Mixer {
public:
    using VoiceId = uint64_t;
    static constexpr int kOutputFrequency = 44100;
    static constexpr float kMaxPitch = 4.0f;

    // Starts a voice `startSeconds` into the clip; 0 (no voice) for an empty clip.
    VoiceId Start(AudioClipRef clip, const VoiceSettings& settings, double startSeconds = 0);
    void Set(VoiceId id, const VoiceSettings& settings);
    void Stop(VoiceId id);
    void StopAll();
    // A voice plays until its clip ends (never, when it loops) or it is stopped. Ids are
    // unique for the whole run, so an id from another mixer is simply not playing.
    bool IsPlaying(VoiceId id) const;
    // Seconds into the voice's clip; 0 when it is not playing.
    double TimeOf(VoiceId id) const;
    void SetTime(VoiceId id, double seconds);
    int voiceCount() const;

    // Writes `frames` stereo frames (interleaved, -1..1) of every voice's sound into `out`
    // and moves the voices on by them.
    void Mix(float* out, int frames);
    // Moves the voices on by `frames` output frames without making sound.
    void Advance(int64_t frames);

private:
    struct Voice {
        VoiceId id;
        AudioClipRef clip;
        double position;  // in clip frames
        VoiceSettings settings;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static double Step(const Voice& v);
    // Moves a voice on by `frames` output frames; false once it has ended.
    static bool Move(Voice& v, double frames);
    static VoiceSettings Sanitized(VoiceSettings s);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    static inline std::atomic<VoiceId> nextId_{1};
};

}  // namespace engine
