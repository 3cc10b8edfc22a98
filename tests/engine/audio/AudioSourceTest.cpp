// Sound sources on the silent device: clips last their length in game time, one-shots
// overlap, loops go on, and music on a surviving object plays through a scene reload.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

AudioClipRef Clip(float seconds, int channels = 1) {
    auto frames = static_cast<size_t>(seconds * AudioClip::kFrequency);
    return AudioClip::Make("test", std::vector<float>(frames * static_cast<size_t>(channels), 0.25f), channels);
}

TEST(AudioClipLength, CountsFramesPerChannel) {
    EXPECT_FLOAT_EQ(Clip(0.5f)->length(), 0.5f);
    EXPECT_FLOAT_EQ(Clip(0.5f, 2)->length(), 0.5f);
    EXPECT_EQ(Clip(0.5f, 2)->frameCount(), 22050);
    EXPECT_FLOAT_EQ(AudioClip::Make("slow", std::vector<float>(22050), 1, 22050)->length(), 1.0f);
    EXPECT_FLOAT_EQ(AudioClip::Make("empty", {})->length(), 0.0f);
}

class Sources : public ::testing::Test {
protected:
    Sources() : audio(std::make_unique<SilentAudioBackend>()) { world.engine.AddModule(audio); }

    AudioSource& MakeSource(const std::string& name = "Speaker") {
        return world.scene.CreateObject(name).AddComponent<AudioSource>();
    }
    // Frames until the source falls silent (at most `limit`).
    int FramesUntilSilent(const AudioSource& s, int limit = 600) {
        int n = 0;
        while (s.isPlaying() && n < limit) {
            world.Step();
            ++n;
        }
        return n;
    }

    TestWorld world;
    AudioModule audio;
};

TEST_F(Sources, OneShotPlaysForItsLengthTimesPitch) {
    struct Case {
        float pitch;
        int frames;  // of 1/60 s
    } cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}, {2.2f, 14}, {0.4f, 75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource& s = MakeSource();
        s.pitch = c.pitch;
        s.PlayOneShot(Clip(0.5f));
        EXPECT_TRUE(s.isPlaying());
        EXPECT_EQ(FramesUntilSilent(s), c.frames);
    }
}

TEST_F(Sources, OneShotsOverlapOnOneSource) {
    AudioSource& s = MakeSource();
    auto clip = Clip(0.5f);
    s.PlayOneShot(clip);
    world.Step(15);
    s.PlayOneShot(clip, 0.5f);
    world.Step();
    EXPECT_EQ(s.voiceCount(), 2);
    world.Step(14);  // the first one's half second is up
    EXPECT_EQ(s.voiceCount(), 1);
    world.Step(15);
    EXPECT_EQ(s.voiceCount(), 0);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, PlayRestartsAndStopEndsEverything) {
    AudioSource& s = MakeSource();
    s.clip = Clip(1.0f);
    s.Play();
    world.Step(30);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);
    s.Play();  // from the start again, one voice
    EXPECT_FLOAT_EQ(s.time(), 0.0f);
    s.PlayOneShot(Clip(1.0f));
    EXPECT_EQ(s.voiceCount(), 2);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.backend().mixer().voiceCount(), 0);
}

TEST_F(Sources, LoopKeepsPlayingAndFollowsPitchChanges) {
    AudioSource& s = MakeSource();
    s.clip = Clip(0.5f);
    s.loop = true;
    s.Play();
    world.Step(100);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), std::fmod(100 / 60.0f, 0.5f), 1e-3f);
    // The engine sound: pitch set each frame from the speed.
    const float before = s.time();
    s.pitch = 2.0f;
    world.Step();  // this frame still runs at pitch 1; the new pitch reaches the mixer at its end
    world.Step(6);
    EXPECT_NEAR(s.time(), before + 13 / 60.0f, 1e-3f);
    s.loop = false;
    int left = FramesUntilSilent(s);  // (0.5 - 0.383) s of clip at double speed
    EXPECT_GE(left, 3);
    EXPECT_LE(left, 5);
}

TEST_F(Sources, MutedSourceKeepsTime) {
    AudioSource& s = MakeSource();
    s.mute = true;
    s.clip = Clip(0.5f);
    s.Play();
    EXPECT_EQ(FramesUntilSilent(s), 30);
}

TEST_F(Sources, DisabledOrInactiveSourcesStopAndDoNotStart) {
    AudioSource& s = MakeSource();
    s.clip = Clip(1.0f);
    s.Play();
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    s.PlayOneShot(s.clip);
    EXPECT_FALSE(s.isPlaying());
    s.gameObject().SetActive(true);
    s.Play();
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.SetEnabled(true);
    s.Play();
    world.scene.Destroy(&s.gameObject());
    world.Step();
    EXPECT_EQ(audio.backend().mixer().voiceCount(), 0);
}

TEST_F(Sources, PlayOnAwakeStartsWhenEnabled) {
    GameObject* o = nullptr;
    {
        Scene::BuildScope build(world.scene);
        o = &world.scene.CreateObject("Engine");
        auto& s = o->AddComponent<AudioSource>();
        s.clip = Clip(1.0f);
        s.loop = true;
        s.playOnAwake = true;
    }
    EXPECT_TRUE(o->GetComponent<AudioSource>()->isPlaying());
}

TEST(AudioModuleChoice, HeadlessRunsAreSilent) {
    auto m = AudioModule::Create(/*headless=*/true);
    EXPECT_STREQ(m->backend().name(), "silent");
    EXPECT_EQ(AudioModule::current(), m.get());
    m.reset();
    EXPECT_EQ(AudioModule::current(), nullptr);
}

// The music player survives reloads: the object given to DontDestroyOnLoad keeps its
// source and its voice, while the rest of the scene's sounds go with the old scene.
TEST(AudioAcrossReload, MusicOnASurvivingObjectPlaysOn) {
    Ref<AudioSource> music;
    Ref<AudioSource> effect;
    auto clip = Clip(10.0f);
    TestWorld world([&](Scene& scene) {
        if (scene.loadCount() == 1) {
            GameObject& o = scene.CreateObject("Soundtrack");
            scene.DontDestroyOnLoad(o);
            auto& s = o.AddComponent<AudioSource>();
            s.clip = clip;
            s.volume = 0.5f;
            music = &s;
        }
        effect = &scene.CreateObject("Door").AddComponent<AudioSource>();
    });
    AudioModule audio(std::make_unique<SilentAudioBackend>());
    world.engine.AddModule(audio);
    ASSERT_TRUE(music);
    music->Play();
    effect->clip = clip;
    effect->Play();
    world.Step(60);
    EXPECT_EQ(audio.backend().mixer().voiceCount(), 2);

    AudioSource* before = music.Get();
    world.scene.RequestReload();
    world.Step();
    ASSERT_TRUE(music);
    EXPECT_EQ(music.Get(), before);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 61 / 60.0f, 1e-3f);  // no restart, no break
    EXPECT_EQ(audio.backend().mixer().voiceCount(), 1);
    ASSERT_TRUE(effect);  // the new scene's door, silent
    EXPECT_FALSE(effect->isPlaying());
    world.Step(60);
    EXPECT_NEAR(music->time(), 121 / 60.0f, 1e-3f);
}

}  // namespace
