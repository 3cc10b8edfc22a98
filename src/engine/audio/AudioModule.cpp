#include "engine/audio/AudioModule.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"

namespace engine {

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
    current_ = this;
}

AudioModule::~AudioModule() {
    if (current_ == this) current_ = nullptr;
    backend_.reset();
    // A sound card that failed to open lets go of SDL on a thread of its own; it has let
    // go once the module is gone.
    SdlAudioBackend::FinishClosing();
}

std::unique_ptr<AudioModule> AudioModule::Create(bool headless) {
    if (headless) return std::make_unique<AudioModule>(std::make_unique<SilentAudioBackend>());
    std::string why;
    if (auto sdl = SdlAudioBackend::Open(&why)) return std::make_unique<AudioModule>(std::move(sdl));
    Console::Warn("no sound device (" + why + "), the game plays silent");
    return std::make_unique<AudioModule>(std::make_unique<SilentAudioBackend>());
}

void AudioModule::PollInput() { backend_->FramePassed(Time::deltaTime()); }

void AudioModule::EndFrame(Scene&) { AudioSource::SyncAll(); }

Mixer& AudioModule::CurrentMixer() {
    // No device advances this mixer, so a voice on it keeps its position until stopped or sought.
    static Mixer still;
    return current_ ? current_->backend_->mixer() : still;
}

}  // namespace engine
