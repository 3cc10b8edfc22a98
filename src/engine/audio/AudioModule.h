// Sound as a part of the frame loop: owns the device (SDL or silent), moves the silent
// device on by each frame's game time, and hands the sources' volume, pitch, loop and
// mute to the mixer at the end of every frame, so game code just sets those fields.
//
// The module in use is the one sources play on. Without one (small tests), sources play
// on a silent mixer whose time stands still.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioModule : public EngineModule {
public:
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // The silent device when headless or when no sound card opens, SDL's otherwise.
    static std::unique_ptr<AudioModule> Create(bool headless);

    // Called first in the frame: the frame's game time passes for the silent device.
    void PollInput() override;
    void EndFrame(Scene&) override;

    AudioBackend& backend() { return *backend_; }
    void SetPaused(bool paused) { backend_->SetPaused(paused); }

    // The mixer sources play on.
    static Mixer& CurrentMixer();
    static AudioModule* current() { return current_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    static inline AudioModule* current_ = nullptr;
};

}  // namespace engine
