// The game's music: four space-ambient chiptune tracks in one style (soft triangle pads,
// a round bass, a quiet square arpeggio, a lead or a music-box bell, an echo), each
// written as a short score and rendered by the Sequencer. Track 3 is the first-run track,
// the calmest. Every track starts and ends in a short fade, so the playlist runs on
// from one to the next without a click.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "engine/art/Sound.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Task.h"

namespace floemark {

class Soundtrack {
public:
    static constexpr int kTracks = 4;
    static constexpr int kFirstRunTrack = 3;

    // The shared soundtrack; each track is rendered the first time it is asked for
    // (about a tenth of a second of work in a release build) and kept. Thread-safe, so
    // the next track can be rendered on a worker while one plays. A rendering that `stop`
    // ends early (the game quits) gives nothing and keeps nothing.
    static Soundtrack& Get();
    engine::AudioClipRef Track(int index, const engine::StopToken& stop = {});

    // A fresh rendering, not kept; an empty sound when `stop` ended it early.
    static engine::Sound Render(int index, const engine::StopToken& stop = {});
    // A silent stand-in of about the track's length, for headless runs, where nobody
    // listens and rendering would only cost time.
    static engine::AudioClipRef Silent(int index);
    static constexpr std::array<float, kTracks> kNominalSeconds = {80, 64, 72, 67};
    static std::string Name(int index);

private:
    std::array<std::mutex, kTracks> making_;  // one rendering of a track at a time
    std::array<engine::AudioClipRef, kTracks> clips_;
};

}  // namespace floemark
