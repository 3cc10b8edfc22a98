// The catalogue of the game's sound effects, synthesized in one soft chiptune style and
// levelled to one loudness (quiet ticks a little under it), built once on first use.
// The music is Soundtrack's.
//
//     const GameSound& sound = GameSound::Get();
//     source.clip = sound.EngineLoop();  // loop it; the game bends its pitch 0.4..2.2
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace floemark {

class GameSound {
public:
    static constexpr int kAsteroidCrashes = 3;

    static const GameSound& Get();
    static std::unique_ptr<GameSound> Build();

    const engine::AudioClipRef& DoorOpen() const { return doorOpen_; }
    const engine::AudioClipRef& DoorClose() const { return doorClose_; }
    const engine::AudioClipRef& Click() const { return click_; }
    const engine::AudioClipRef& Collect() const { return collect_; }
    const engine::AudioClipRef& Confirm() const { return confirm_; }
    const engine::AudioClipRef& Typing() const { return typing_; }
    const engine::AudioClipRef& Steam() const { return steam_; }
    const engine::AudioClipRef& Coins() const { return coins_; }
    const engine::AudioClipRef& HitBig() const { return hitBig_; }
    const engine::AudioClipRef& HitSmall() const { return hitSmall_; }
    const engine::AudioClipRef& ShieldActivate() const { return shieldActivate_; }
    const engine::AudioClipRef& ShieldDeactivate() const { return shieldDeactivate_; }
    const engine::AudioClipRef& ShieldHit() const { return shieldHit_; }
    const engine::AudioClipRef& Reward() const { return reward_; }
    const engine::AudioClipRef& Explosion() const { return explosion_; }
    const engine::AudioClipRef& Wrong() const { return wrong_; }
    // One second of steady hum whose end runs on into its start.
    const engine::AudioClipRef& EngineLoop() const { return engineLoop_; }
    const std::array<engine::AudioClipRef, kAsteroidCrashes>& AsteroidCrashes() const { return crashes_; }

    // Every clip once (for checks).
    std::vector<engine::AudioClipRef> All() const;

private:
    GameSound() = default;

    engine::AudioClipRef doorOpen_, doorClose_, click_, collect_, confirm_, typing_, steam_, coins_, hitBig_, hitSmall_,
        shieldActivate_, shieldDeactivate_, shieldHit_, reward_, explosion_, wrong_, engineLoop_;
    std::array<engine::AudioClipRef, kAsteroidCrashes> crashes_;
};

}  // namespace floemark
