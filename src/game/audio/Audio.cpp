#include "game/audio/Audio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "game/profile/Global.h"

namespace floemark {

// ---- effects ---------------------------------------------------------------------------

Audio& Audio::Get() {
    if (Instance) return *Instance;
    static Audio silent;
    silent.isEnabled = false;  // nothing to play, and nothing that asks it plays either
    return silent;
}

void Audio::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Audio::Play(const Source& s) {
    if (isEnabled && s) s->Play();
}

void Audio::PlayTyping() {
    if (isEnabled && audioTyping) audioTyping->PlayOneShot(clipTyping);
}

void Audio::SetEnabled(bool b) {
    isEnabled = b;
    float volume = b ? 1.0f : 0.0f;
    if (audioSpaceshipEngine) audioSpaceshipEngine->volume = volume;
    if (audioAsteroidHit) audioAsteroidHit->volume = volume;
    // The crashes of the ice are effects too, each on a source of its own.
    if (AudioAsteroidHit::Instance) AudioAsteroidHit::Instance->SetVolume(volume);
}

// ---- soundtrack ------------------------------------------------------------------------

void AudioSoundtrack::Awake() {
    if (Instance && Instance != this) {
        // The music of an earlier load plays on; this copy of the scene's goes at once.
        duplicate_ = true;
        scene().Destroy(&gameObject());
        return;
    }
    Instance = this;
    if (!transform().parent()) scene().DontDestroyOnLoad(gameObject());
}

engine::WorkerPool& AudioSoundtrack::TrackMaker() {
    if (!maker_) maker_ = std::make_unique<engine::WorkerPool>(1);
    return *maker_;
}

void AudioSoundtrack::Start() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    StartRoutine(Playlist());
    if (trackLoader) {
        // The other tracks are made on the worker after the first.
        for (int i = 0; i < static_cast<int>(SoundtrackClips.size()); ++i)
            if (!SoundtrackClips[static_cast<size_t>(i)])
                TrackMaker().Post([load = trackLoader, i](const engine::StopToken& stop) { load(i, stop); });
    }
}

engine::Task<engine::AudioClipRef> AudioSoundtrack::MakeTrack(int t) {
    return TrackMaker().Run([load = trackLoader, t](const engine::StopToken& stop) { return load(t, stop); });
}

engine::AudioClipRef AudioSoundtrack::TrackClip(int t) {
    auto& clip = SoundtrackClips[static_cast<size_t>(t)];
    if (!clip && trackLoader) clip = trackLoader(t, {});
    return clip;
}

void AudioSoundtrack::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioSoundtrack::SetVolume(float v) {
    if (audioSource) audioSource->volume = v;
}

void AudioSoundtrack::PlaySoundtrackIntro() { StartRoutine(Playlist()); }

int AudioSoundtrack::NextTrack(int t, int pick, int count) {
    if (pick != t) return pick;
    return pick == count - 1 ? pick - 1 : pick + 1;
}

engine::Routine AudioSoundtrack::Playlist() {
    int count = static_cast<int>(SoundtrackClips.size());
    if (count == 0 || !audioSource) co_return;
    int t = engine::Random::Range(0, count);
    // The very first run, before the intro has passed, opens with its own track.
    if (!engine::Platform::store().HasKey(Global::kIntroKey) && count > 3) t = 3;
    for (;;) {
        if (loadInBackground && trackLoader && !SoundtrackClips[static_cast<size_t>(t)]) {
            // Asked for outside the co_await: GCC 12 destroys a lambda made inside one twice.
            engine::Task<engine::AudioClipRef> making = MakeTrack(t);
            engine::AudioClipRef made = co_await making;
            if (!audioSource) co_return;
            SoundtrackClips[static_cast<size_t>(t)] = made;
        }
        audioSource->clip = TrackClip(t);
        audioSource->Play();
        float length = audioSource->clip ? audioSource->clip->length() : 0.0f;
        co_await engine::Seconds(length > 0 ? length : 1.0f);
        if (!audioSource) co_return;
        t = NextTrack(t, engine::Random::Range(0, count), count);
    }
}

// ---- asteroid crashes ------------------------------------------------------------------

void AudioAsteroidHit::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AudioAsteroidHit::Play() { StartRoutine(PlayRoutine()); }

void AudioAsteroidHit::SetVolume(float volume) {
    for (engine::AudioSource* s : gameObject().GetComponents<engine::AudioSource>()) s->volume = volume;
}

engine::Routine AudioAsteroidHit::PlayRoutine() {
    // Sound effects switched off: no crash either.
    if (audioClips.empty() || !Audio::Get().isEnabled) co_return;
    engine::Ref<engine::AudioSource> source = &gameObject().AddComponent<engine::AudioSource>();
    source->clip = audioClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(audioClips.size())))];
    source->pitch = engine::Random::Range(0.5f, 2.0f);
    source->Play();
    // The nominal length, not stretched by the pitch: a low crash is cut off.
    co_await engine::Seconds(source->clip ? source->clip->length() : 0.0f);
    if (source) scene().Destroy(source.Get());
}

}  // namespace floemark
