/*
 * Turns a source's public fields into mixer voices. A source keeps only voice ids: the mixer drops
 * a voice when its clip ends, so the source learns of it by asking. Play and PlayOneShot start
 * voices with the settings of that moment, and SyncAll later pushes the current ones and clears
 * out dead ids.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"

namespace engine {

AudioSource::AudioSource() { all_.push_back(this); }

AudioSource::~AudioSource() {
    Stop();
    // SyncAll walks these raw pointers, so a destroyed source left in the list would be a dangling
    // one.
    std::erase(all_, this);
}

void AudioSource::Play() {
    Mixer& m = AudioModule::CurrentMixer();
    // Stops the old voice before the checks, so Play without a clip still silences the source. Id
    // 0 is never given out, which makes stopping it harmless.
    m.Stop(main_);
    main_ = 0;
    if (!clip || !CanPlay()) return;
    main_ = m.Start(clip, MainSettings());
}

void AudioSource::PlayOneShot(AudioClipRef oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    VoiceSettings s = MainSettings();
    s.loop = false;
    s.volume *= volumeScale;
    Mixer::VoiceId id = AudioModule::CurrentMixer().Start(std::move(oneShot), s);
    if (id) oneShots_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
    Mixer& m = AudioModule::CurrentMixer();
    m.Stop(main_);
    main_ = 0;
    for (const OneShot& o : oneShots_) m.Stop(o.id);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return voiceCount() > 0; }

int AudioSource::voiceCount() const {
    const Mixer& m = AudioModule::CurrentMixer();
    int n = m.IsPlaying(main_) ? 1 : 0;
    for (const OneShot& o : oneShots_) n += m.IsPlaying(o.id) ? 1 : 0;
    return n;
}

float AudioSource::time() const { return static_cast<float>(AudioModule::CurrentMixer().TimeOf(main_)); }

void AudioSource::SetTime(float seconds) { AudioModule::CurrentMixer().SetTime(main_, seconds); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::SyncAll() {
    for (AudioSource* s : all_) s->Sync();
}

VoiceSettings AudioSource::MainSettings() const { return {volume, pitch, loop, mute}; }

void AudioSource::Sync() {
    if (!main_ && oneShots_.empty()) return;
    Mixer& m = AudioModule::CurrentMixer();
    VoiceSettings s = MainSettings();
    if (main_) {
        if (m.IsPlaying(main_)) m.Set(main_, s);
        else main_ = 0;
    }
    std::erase_if(oneShots_, [&m](const OneShot& o) { return !m.IsPlaying(o.id); });
    s.loop = false;
    for (const OneShot& o : oneShots_) {
        VoiceSettings one = s;
        // Recomputed from the source's current volume each time: volume 0.5 with scale 0.4 gives
        // 0.2, and fading the source fades its one-shots too.
        one.volume = volume * o.scale;
        m.Set(o.id, one);
    }
}

bool AudioSource::CanPlay() const {
    return enabled() && gameObject().activeInHierarchy() && !gameObject().IsPendingDestroy();
}

}  // namespace engine
