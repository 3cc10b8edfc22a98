// A sound player on a game object. Set `clip` and play it from the start with Play (a
// source already playing restarts), or lay short effects over each other with
// PlayOneShot. The fields may change at any time: volume, pitch, loop and mute reach the
// mixer at the end of the frame, for the main clip and the one-shots alike.
//
// The source stops when it is disabled or its object is deactivated or destroyed. A
// source on an object given to Scene::DontDestroyOnLoad plays on through reloads.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;  // 0..1
    // Playback rate by resampling: 0.5 plays an octave down and twice as long; 0 to 4.
    float pitch = 1;
    bool loop = false;
    bool mute = false;  // plays on unheard (time keeps running)
    // Plays `clip` each time the source is enabled (off by default: the game says when).
    bool playOnAwake = false;

    AudioSource();
    ~AudioSource() override;

    // Plays `clip` from the start; does nothing without a clip or while the source is
    // disabled or its object inactive.
    void Play();
    // Plays `oneShot` once over whatever is sounding, at volume x volumeScale. Stop ends it.
    void PlayOneShot(AudioClipRef oneShot, float volumeScale = 1);
    // Ends the clip and every one-shot.
    void Stop();

    // The clip or a one-shot is sounding.
    bool isPlaying() const;
    // Voices sounding: the clip and each one-shot.
    int voiceCount() const;
    // Seconds into the clip (0 when it is not playing); setting it seeks.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Hands every source's settings to the mixer and forgets voices that ended. The audio
    // module calls it once per frame.
    static void SyncAll();

private:
    VoiceSettings MainSettings() const;
    void Sync();
    bool CanPlay() const;

    Mixer::VoiceId main_ = 0;
    struct OneShot {
        Mixer::VoiceId id;
        float scale;
    };
    std::vector<OneShot> oneShots_;
    static inline std::vector<AudioSource*> all_;
};

}  // namespace engine
