#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine {

namespace {
// A reference on SDL's sound that StartDriver took and Open has not taken over yet.
bool driverStarted = false;

// What StartDriver's own try at the device gave, for the next Open to hand on.
struct EarlyOpen {
    bool tried = false;
    std::unique_ptr<SdlAudioBackend> backend;
    std::string why;
} early;

#ifndef __EMSCRIPTEN__
// SDL's ALSA driver watches for sound cards on a thread that sleeps a tenth of a second
// at a time, counted from the driver's start, and ending the driver waits for it to wake.
// Once an open has failed nothing else uses SDL's sound, so the driver ends on a thread
// of its own beside the game; SDL's count of its parts is only changed on the main
// thread, by FinishClosing.
struct Closing {
    std::thread thread;
    bool pending = false;  // the driver has ended; SDL still counts its sound as started
    ~Closing() {
        if (thread.joinable()) thread.join();
    }
} closing;
#endif

void EndAfterAFailedOpen() {
#ifdef __EMSCRIPTEN__
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
#else
    closing.pending = true;
    closing.thread = std::thread([] { SDL_AudioQuit(); });
#endif
}
}  // namespace

void SdlAudioBackend::StartDriver() {
    if (driverStarted || early.tried) return;
    driverStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // A driver that finds no output device at all (a machine without a sound card) will
    // not open one: it is tried at once rather than after the window, so that letting go
    // of the driver starts a whole window's start earlier. (Should it open after all, its
    // thread starts before the window does; the next Open hands it on.)
    if (driverStarted && SDL_GetNumAudioDevices(0) == 0) {
        early.backend = Open(&early.why);
        early.tried = true;
    }
}

void SdlAudioBackend::FinishClosing() {
#ifndef __EMSCRIPTEN__
    if (closing.thread.joinable()) closing.thread.join();
    // The driver is gone already: this only counts SDL's sound as ended.
    if (closing.pending) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    closing.pending = false;
#endif
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* why) {
    if (early.tried) {
        early.tried = false;
        if (!early.backend && why) *why = early.why;
        return std::move(early.backend);
    }
    FinishClosing();
    // The reference StartDriver took becomes the device's.
    if (!driverStarted && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = SDL_GetError();
        return nullptr;
    }
    driverStarted = false;
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = Mixer::kOutputFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 12 ms: short enough for a click to feel immediate
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = b.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (b->device_ == 0) {
        if (why) *why = SDL_GetError();
        EndAfterAFailedOpen();
        return nullptr;
    }
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // A device that never opened has let go of SDL's sound already.
    if (device_ == 0) return;
    // Closing waits for a running callback, so the mixer is idle before it goes away.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::SetPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    b->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
