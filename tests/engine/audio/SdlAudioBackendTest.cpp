// The sound card path, on SDL's dummy driver (it pulls sound from the callback like a
// real card, on its own thread, and throws it away): opening, playing while the device
// thread mixes, and closing with voices still sounding.
#include <gtest/gtest.h>

#include <SDL.h>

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

}  // namespace
