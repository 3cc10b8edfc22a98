/*
 * Checks the soundtrack player and the on/off switch of the sound effects inside a stepped test
 * world. The soundtrack tests share a fixture that wires a player to a source and five short
 * tones, then step the world and look at which clip the source holds. One of them hands track
 * making to a worker thread, so its record of calls is shared under a lock. The effect tests plug
 * their own sources into the world's audio object before the first step, then flip the switch and
 * read playback state and volume.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

#include "engine/art/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using testing_support::GameTestWorld;

TEST(Soundtrack, NeverRepeatsATrackAndStepsBackFromTheLast) {
    // A pick that differs from the previous track stands. A repeat moves one up, so 1 after 1
    // gives 2, except at the end of the list: 3 after 3 of 4 steps back to 2.
    const std::tuple<int, int, int, int> cases[] = {
        // previous, pick, count, next
        {1, 2, 4, 2}, {1, 1, 4, 2}, {3, 3, 4, 2}, {0, 0, 4, 1}, {2, 0, 4, 0},
    };
    for (auto [t, pick, count, next] : cases) EXPECT_EQ(AudioSoundtrack::NextTrack(t, pick, count), next);
}

struct SoundtrackFixture : ::testing::Test {
    GameTestWorld w;
    AudioSoundtrack* music = nullptr;
    engine::AudioSource* source = nullptr;

    // Each call adds another player and points music and source at the newest, so a test that
    // builds twice must save the first pointer itself.
    void Build() {
        engine::Scene::BuildScope build(w.world.scene);
        auto& o = w.world.scene.CreateObject("AudioSoundtrack");
        source = &o.AddComponent<engine::AudioSource>();
        music = &o.AddComponent<AudioSoundtrack>();
        music->audioSource = source;
        for (int i = 0; i < 5; ++i)
            music->SoundtrackClips.push_back(
                engine::Sound::Tone({.seconds = 0.5f + 0.1f * static_cast<float>(i), .frequency = 220}).ToClip("t"));
    }
};

TEST_F(SoundtrackFixture, TheFirstRunOpensWithTrackThree) {
    // Must come before the player's first step, so that it starts as on a first run.
    engine::Platform::store().DeleteKey(Global::kIntroKey);
    Build();
    w.Step();
    EXPECT_EQ(source->clip, music->SoundtrackClips[3]);
    // The next track follows when this one's length has passed, and it is another one.
    w.Step(60);
    EXPECT_NE(source->clip, music->SoundtrackClips[3]);
}

TEST_F(SoundtrackFixture, TheFirstTrackIsMadeOnAWorkerAndPlaysOnceItIsThere) {
    engine::Platform::store().DeleteKey(Global::kIntroKey);
    Build();
    // Kept before the list is emptied. The loader returns this clip for any track, so the clip
    // alone can't tell which track was made; the map records that.
    const engine::AudioClipRef made = music->SoundtrackClips[3];
    music->SoundtrackClips.assign(5, nullptr);
    music->loadInBackground = true;
    // Shared with the worker, which may still be making another track as the test ends.
    struct Seen {
        std::mutex mu;
        std::map<int, std::thread::id> madeOn;
    };
    auto seen = std::make_shared<Seen>();
    music->trackLoader = [seen, made](int t, const engine::StopToken&) {
        std::lock_guard lock(seen->mu);
        seen->madeOn[t] = std::this_thread::get_id();
        return made;
    };
    w.Step();
    // The worker finishes in its own time; the frames go on meanwhile.
    for (int i = 0; i < 100000 && source->clip != made; ++i) {
        std::this_thread::yield();
        w.Step();
    }
    EXPECT_EQ(source->clip, made);
    // The worker may still be adding an entry for another track.
    std::lock_guard lock(seen->mu);
    ASSERT_TRUE(seen->madeOn.count(3));
    EXPECT_NE(seen->madeOn[3], std::this_thread::get_id());
}

TEST_F(SoundtrackFixture, ASecondCopyRemovesItselfAndTheMusicPlaysOn) {
    Build();
    w.Step();
    AudioSoundtrack* first = music;
    engine::Ref<engine::GameObject> second;
    {
        Build();
        second = &music->gameObject();
    }
    w.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioSoundtrack::Instance, first);
}

TEST(AudioEffects, AreSilentWhileSwitchedOffAndSoIsTheEngine) {
    GameTestWorld w;
    auto& host = w.world.scene.CreateObject("sources");
    auto& click = host.AddComponent<engine::AudioSource>();
    auto& hit = host.AddComponent<engine::AudioSource>();
    auto& hum = host.AddComponent<engine::AudioSource>();
    click.clip = engine::Sound::Tone({.seconds = 0.2f, .frequency = 440}).ToClip("click");
    w.audio->audioClick = &click;
    w.audio->audioAsteroidHit = &hit;
    w.audio->audioSpaceshipEngine = &hum;
    w.Step();
    w.audio->SetEnabled(false);
    w.audio->PlayClick();
    EXPECT_FALSE(click.isPlaying());
    EXPECT_EQ(hum.volume, 0.0f);
    EXPECT_EQ(hit.volume, 0.0f);
    w.audio->SetEnabled(true);
    w.audio->PlayClick();
    EXPECT_TRUE(click.isPlaying());
    EXPECT_EQ(hum.volume, 1.0f);
}

// The crashes of the ice against asteroids are effects too: off means silent, whether
// the switch comes before a crash or while one sounds.
TEST(AudioEffects, CrashesFollowTheSwitch) {
    GameTestWorld w;
    auto& host = w.world.scene.CreateObject("AudioAsteroidHit");
    auto& own = host.AddComponent<engine::AudioSource>();
    auto& crashes = host.AddComponent<AudioAsteroidHit>();
    // A full second long, so the first crash is still playing at the last count.
    crashes.audioClips = {engine::Sound::Tone({.seconds = 1, .frequency = 220}).ToClip("crash")};
    w.audio->audioAsteroidHit = &own;
    w.Step();
    auto audible = [&] {
        int n = 0;
        // A muted source may go on playing, so both state and volume count.
        for (engine::AudioSource* s : host.GetComponents<engine::AudioSource>()) n += s->isPlaying() && s->volume > 0;
        return n;
    };
    crashes.Play();
    w.Step();
    EXPECT_EQ(audible(), 1) << "switched on, a crash sounds";
    w.audio->SetEnabled(false);
    EXPECT_EQ(audible(), 0) << "switched off while it sounds";
    crashes.Play();
    w.Step();
    EXPECT_EQ(audible(), 0) << "switched off before it";
    w.audio->SetEnabled(true);
    crashes.Play();
    w.Step();
    EXPECT_EQ(audible(), 2)
        << "on again: the first crash sounds on, and the new one; the one played while off never did";
}

}  // namespace
}  // namespace floemark
