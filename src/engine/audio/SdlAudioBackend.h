// The sound card, through SDL's audio device: 44.1 kHz float stereo, mixed by our own
// Mixer in SDL's audio callback (SDL_mixer's channels have no pitch, and the engine sound
// and the crashes need it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Starts SDL's sound driver ahead of the device, first thing in the program: SDL's
    // ALSA driver keeps a watcher for sound cards that can only be let go of at its
    // tenth-of-a-second marks, counted from here, so the earlier it starts the sooner
    // a failed open is over. Main thread only; optional (Open starts it otherwise).
    static void StartDriver();
    // Opens the default output device; nothing (and the reason in `why`) when there is
    // none. Open it once the window and the controllers are up: a device's own thread
    // reads SDL's settings (hints), which those two write as they start.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* why = nullptr);
    // After a failed open SDL's sound driver ends on a thread of its own while the game
    // goes on; this waits until it has ended. Call it before any other part of SDL
    // starts or stops (the sound module does as it goes).
    static void FinishClosing();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl"; }
    void FramePassed(double) override {}
    void SetPaused(bool paused) override;

private:
    SdlAudioBackend() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
};

}  // namespace engine
