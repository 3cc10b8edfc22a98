// Finishing touches for the game's sounds: a loudness measure and normalising to it, so
// that no effect drowns the others, and a seamless loop made by folding a sound's tail
// over its start.
#pragma once

#include "engine/art/Sound.h"

namespace floemark {

class SoundTools {
public:
    enum class Measure {
        Loudest,  // the loudest 50 ms (short effects: what the ear takes in)
        Average,  // the whole sound (music, loops)
    };
    // Root-mean-square level by `measure`.
    static float Loudness(const engine::Sound& sound, Measure measure);
    static float Peak(const engine::Sound& sound);
    // Scales the sound to `loudness`, but never so far that a sample passes `peak`.
    static void Normalise(engine::Sound& sound, float loudness, Measure measure, float peak = 0.9f);
    // A loop `seconds` long from a sound at least `seconds + fade` long: its last `fade`
    // seconds are cross-faded into the start, so the end runs on into the beginning.
    static engine::Sound Loop(const engine::Sound& sound, float seconds, float fade);
};

}  // namespace floemark
