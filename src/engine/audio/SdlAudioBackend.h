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
    // Opens the default output device; nothing (and the reason in `why`) when there is
    // none. Open it once the window and the controllers are up: SDL's own threads read
    // its settings (hints), which those two write as they start.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* why = nullptr);
    // After a failed open SDL's sound goes on a thread of its own (SDL's ALSA driver
    // takes up to a tenth of a second to let go of its device watcher); this waits until
    // it has gone. Call it before any other part of SDL starts or stops.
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
