// The sound card path, on SDL's dummy driver (it pulls sound from the callback like a
// real card, on its own thread, and throws it away): opening, playing while the device
// thread mixes, and closing with voices still sounding.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(SdlAudio, PlaysAndClosesWithVoicesSounding) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::string why;
    auto backend = SdlAudioBackend::Open(&why);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!backend) GTEST_SKIP() << "no dummy audio driver: " << why;
    EXPECT_STREQ(backend->name(), "sdl");
    TestWorld world;
    {
        AudioModule audio(std::move(backend));
        world.engine.AddModule(audio);
        auto& s = world.scene.CreateObject("Engine").AddComponent<AudioSource>();
        s.clip = AudioClip::Make("hum", std::vector<float>(44100, 0.1f));
        s.loop = true;
        s.Play();
        for (int i = 0; i < 20; ++i) {
            s.pitch = 0.4f + 0.09f * static_cast<float>(i);
            s.PlayOneShot(s.clip, 0.5f);
            world.Step();
        }
        EXPECT_TRUE(s.isPlaying());
        audio.SetPaused(true);
        audio.SetPaused(false);
        world.engine.RemoveModule(audio);
    }
    // The module and its device are gone; the source still on the scene stops harmlessly.
    world.scene.ForEachObject([](GameObject& o) {
        if (auto* s = o.GetComponent<AudioSource>()) s->Stop();
    });
}

// A card that will not open (SDL's disk driver, told to write where no file can be made)
// leaves the game silent and SDL as it was: its other parts still started, its sound
// counted as ended once the driver has let go, and a later card opens as usual.
TEST(SdlAudio, AFailedOpenLeavesSdlAsItWasAndALaterOpenWorks) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    const bool soundBefore = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    for (bool startedAhead : {false, true}) {
        SCOPED_TRACE(startedAhead ? "driver started ahead" : "driver started by the open");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
        ::setenv("SDL_DISKAUDIOFILE", "/", 1);  // a folder: the driver cannot write it
        if (startedAhead) SdlAudioBackend::StartDriver();
        std::string why;
        {
            AudioModule module(SdlAudioBackend::Open(&why));
            EXPECT_STREQ(module.backend().name(), "silent");
        }
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        ::unsetenv("SDL_DISKAUDIOFILE");
        if (why.empty()) GTEST_SKIP() << "the disk driver opened a folder";
        EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u) << "the failed open ended SDL's events";
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, soundBefore);

        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        auto again = SdlAudioBackend::Open(&why);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        ASSERT_TRUE(again) << why;
        again.reset();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, soundBefore);
        EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
