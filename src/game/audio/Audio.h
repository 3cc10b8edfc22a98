// The game's sound: `Audio` plays every effect through its own source, all silenced
// together by one switch; `AudioSoundtrack` plays the music, an endless playlist that
// survives scene reloads; `AudioAsteroidHit` plays a randomly pitched crash each time
// the ice hits an asteroid.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace floemark {

class Audio : public engine::Component {
public:
    using Source = engine::Ref<engine::AudioSource>;

    static inline Audio* Instance = nullptr;
    // The scene's effects, or a silent stand-in with no sources while there is none (a
    // test's scene, the moment between two loads): callers play through it unchecked.
    static Audio& Get();
    Source audioDoorOpen;
    Source audioDoorClose;
    Source audioClick;
    Source audioCollect;
    Source audioConfirm;
    // The engine hum: a looping source whose pitch the game manager drives and whose
    // volume follows the switch.
    Source audioSpaceshipEngine;
    Source audioAsteroidHit;
    Source audioTyping;
    Source audioSteam;
    Source audioCoins;
    Source audioHitBig;
    Source audioHitSmall;
    Source audioShieldActivate;
    Source audioShieldDeactivate;
    Source audioShieldHit;
    Source audioReward;
    Source audioExplosion;
    Source audioWrong;
    engine::AudioClipRef clipTyping;
    bool isEnabled = true;

    void Start() override { Instance = this; }
    void OnDestroy() override;

    void PlayDoorOpen() { Play(audioDoorOpen); }
    void PlayDoorClose() { Play(audioDoorClose); }
    void PlayClick() { Play(audioClick); }
    void PlayCollect() { Play(audioCollect); }
    void PlayConfirm() { Play(audioConfirm); }
    void PlayTyping();
    void PlaySteam() { Play(audioSteam); }
    void PlayCoins() { Play(audioCoins); }
    void PlayHitBig() { Play(audioHitBig); }
    void PlayHitSmall() { Play(audioHitSmall); }
    void PlayShieldActivate() { Play(audioShieldActivate); }
    void PlayShieldDeactivate() { Play(audioShieldDeactivate); }
    void PlayShieldHit() { Play(audioShieldHit); }
    void PlayReward() { Play(audioReward); }
    void PlayExplosion() { Play(audioExplosion); }
    void PlayWrong() { Play(audioWrong); }
    // The engine hum is a looping source the game manager drives, and crashes go through
    // AudioAsteroidHit: these two do nothing.
    void PlaySpaceshipEngine() {}
    void PlayAsteroidHit() {}

    // Switches every effect, the engine hum and the asteroid-hit source on or off.
    void SetEnabled(bool b);

private:
    void Play(const Source& s);
};

class AudioSoundtrack : public engine::Component {
public:
    std::vector<engine::AudioClipRef> SoundtrackClips;  // index 3 is the first-run track
    // Makes a track whose clip is still missing; safe to call from a worker. On the
    // worker it is handed the worker's stop token: once that reads as stopped the game
    // is quitting, and the loader may give up and return nothing.
    std::function<engine::AudioClipRef(int, const engine::StopToken&)> trackLoader;
    // Tracks are made on a worker, the first one too: the game does not wait for its
    // music. Off where making a track is cheap and runs must repeat frame for frame.
    bool loadInBackground = false;
    engine::Ref<engine::AudioSource> audioSource;
    static inline AudioSoundtrack* Instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetVolume(float v);
    // Starts a further playlist beside the running one; both share the music source.
    void PlaySoundtrackIntro();

    // The track after `t` of `count`: `pick`, or its neighbour when it equals `t` (the one
    // before when `pick` is the last index).
    static int NextTrack(int t, int pick, int count);

private:
    engine::Routine Playlist();
    engine::AudioClipRef TrackClip(int t);
    engine::Task<engine::AudioClipRef> MakeTrack(int t);
    engine::WorkerPool& TrackMaker();
    bool duplicate_ = false;
    // One worker makes the tracks, in the order they are asked for. It is the music's
    // own and goes with it: the track it is making stops early, the tracks still queued
    // are dropped, and no worker runs on once the scene is gone.
    std::unique_ptr<engine::WorkerPool> maker_;
};

class AudioAsteroidHit : public engine::Component {
public:
    static inline AudioAsteroidHit* Instance = nullptr;
    std::vector<engine::AudioClipRef> audioClips;

    void Start() override { Instance = this; }
    void OnDestroy() override;
    // One crash on a source of its own, removed after the clip's nominal length; none
    // while sound effects are switched off.
    void Play();
    // The volume of every crash sounding now (the sound-effect switch).
    void SetVolume(float volume);
    engine::Routine PlayRoutine();
};

}  // namespace floemark
