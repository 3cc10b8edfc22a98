/*
 * Synthesises the game's sound effects from layered tones and filtered noise, and keeps the
 * finished clips in one shared object. An effect starts as tones from T, directly or through
 * Arpeggio or Crash, is layered with Mix or lengthened with Then, and leaves through Finish, which
 * sets its loudness and makes the clip. The engine hum takes its own way out, because it has to
 * loop without a seam and is levelled by its average.
 */
#include "assets/GameSound.h"

#include <cmath>

#include "assets/Sequencer.h"
#include "assets/SoundTools.h"
#include "engine/art/Sound.h"
#include "engine/core/Math.h"

namespace floemark {

using engine::Envelope;
using engine::Sound;
using engine::Tone;
using engine::Wave;
using Measure = SoundTools::Measure;

namespace {

// ---- Tunables of the effects: one loudness for all, a little less for the ticks ----
constexpr float kLoudness = 0.2f;         // RMS of the loudest 50 ms
constexpr float kQuiet = 0.12f;           // clicks, typing, the steam's hiss
constexpr float kEngineLoudness = 0.09f;  // a steady sound is heard as louder
// The hum's 55, 110 and 165 Hz partials and its 4 Hz swell must all fit a whole number of times
// into this length. Half a second would hold 27.5 cycles of the 55 Hz tone and break the loop.
constexpr float kEngineSeconds = 1.0f;

float Hz(const char* note) { return Sequencer::Frequency(Sequencer::ParseNote(note)); }

// An end frequency of 0 means no glide; the steady partials of the engine hum rely on it. The seed
// matters to noise, and each noise layer below has its own, so no two share a pattern.
Sound T(Wave wave, float seconds, float from, float to, float volume, Envelope env, float duty = 0.5f,
        uint32_t seed = 1) {
    return Sound::Tone({.wave = wave,
                        .seconds = seconds,
                        .frequency = from,
                        .endFrequency = to,
                        .volume = volume,
                        .envelope = env,
                        .duty = duty,
                        .seed = seed});
}

// A run of short notes, each `gap` seconds after the one before.
Sound Arpeggio(std::initializer_list<const char*> notes, float gap, float length, Wave wave, float duty = 0.25f) {
    Sound s;
    float at = 0;
    for (const char* n : notes) {
        // Decay and release scale with the note's length, so short and long notes keep one shape,
        // while the attack stays at 3 ms. Notes longer than the gap overlap: the four coin notes
        // of 0.1 s start 0.045 s apart, so the last begins at 0.135 s and the run ends at 0.235 s.
        s.Mix(T(wave, length, Hz(n), 0, 0.5f, {0.003f, length * 0.4f, 0.3f, length * 0.5f}, duty), at);
        at += gap;
    }
    return s;
}

// The filter comes first because it takes energy away; levelling before it would leave heavily
// filtered effects quieter than the rest. A lowPass of 0 skips the filter.
engine::AudioClipRef Finish(Sound s, const char* name, float loudness = kLoudness, float lowPass = 0) {
    if (lowPass > 0) s.LowPass(lowPass);
    SoundTools::Normalise(s, loudness, Measure::Loudest);
    return s.ToClip(name);
}

// A burst of noise over a falling sine thump. The noise is filtered before the thump is mixed in,
// so the filter shapes the noise alone. The thump drops to 35% of its starting pitch over 60% of
// the time: the big hit goes from 130 to 45.5 Hz in 0.33 s.
Sound Crash(uint32_t seed, float rumbleHz, float seconds, float thumpFrom) {
    Sound s = T(Wave::Noise, seconds, rumbleHz, 0, 0.6f, {0.002f, seconds * 0.3f, 0.25f, seconds * 0.6f}, 0.5f, seed);
    s.LowPass(1400);
    s.Mix(T(Wave::Sine, seconds * 0.6f, thumpFrom, thumpFrom * 0.35f, 0.7f, {0.002f, 0.08f, 0.4f, seconds * 0.3f}));
    return s;
}

}  // namespace

const GameSound& GameSound::Get() {
    static const std::unique_ptr<GameSound> sound = Build();
    return *sound;
}

std::unique_ptr<GameSound> GameSound::Build() {
    std::unique_ptr<GameSound> g(new GameSound());

    // Windows: a soft whoosh with a rising (opening) or falling (closing) square.
    {
        Sound open = T(Wave::Square, 0.16f, 260, 520, 0.4f, {0.01f, 0.05f, 0.6f, 0.08f}, 0.25f);
        open.Mix(T(Wave::Noise, 0.18f, 0, 0, 0.25f, {0.04f, 0.05f, 0.5f, 0.1f}, 0.5f, 3));
        g->doorOpen_ = Finish(open, "doorOpen", kLoudness, 2500);
        Sound close = T(Wave::Square, 0.15f, 500, 240, 0.4f, {0.005f, 0.05f, 0.6f, 0.08f}, 0.25f);
        close.Mix(T(Wave::Noise, 0.16f, 0, 0, 0.25f, {0.01f, 0.05f, 0.4f, 0.1f}, 0.5f, 5));
        g->doorClose_ = Finish(close, "doorClose", kLoudness, 2200);
    }
    g->click_ = Finish(T(Wave::Triangle, 0.035f, 1400, 900, 0.6f, {0.001f, 0.01f, 0.4f, 0.02f}), "click", kQuiet);
    g->collect_ = Finish(Arpeggio({"E6", "B6"}, 0.06f, 0.12f, Wave::Square), "collect", kLoudness, 5000);
    g->confirm_ = Finish(Arpeggio({"G5", "D6"}, 0.08f, 0.16f, Wave::Triangle), "confirm");
    {
        Sound tick = T(Wave::Square, 0.018f, 1900, 1500, 0.3f, {0.0005f, 0.006f, 0.3f, 0.008f}, 0.5f);
        tick.Mix(T(Wave::Noise, 0.012f, 0, 0, 0.15f, {0.0005f, 0.004f, 0.2f, 0.006f}, 0.5f, 9));
        g->typing_ = Finish(tick, "typing", kQuiet, 6000);
    }
    {
        // A long, soft hiss that swells and settles, as the doors' seals let go.
        Sound hiss = T(Wave::Noise, 1.1f, 0, 0, 0.6f, {0.05f, 0.3f, 0.6f, 0.6f}, 0.5f, 17);
        hiss.LowPass(3500);
        g->steam_ = Finish(hiss, "steam", kQuiet);
    }
    g->coins_ = Finish(Arpeggio({"C6", "E6", "G6", "C7"}, 0.045f, 0.1f, Wave::Square), "coins", kLoudness, 5000);
    g->hitBig_ = Finish(Crash(21, 0, 0.55f, 130), "hitBig", kLoudness);
    // Shorter, higher and a little softer than the big hit: the thump starts at 300 Hz and the
    // loudness is 0.2 x 0.85 = 0.17.
    g->hitSmall_ = Finish(Crash(23, 0, 0.22f, 300), "hitSmall", kLoudness * 0.85f);
    {
        Sound on = T(Wave::Triangle, 0.38f, 300, 900, 0.5f, {0.02f, 0.1f, 0.7f, 0.15f});
        // The square starts and ends at twice the triangle's pitch, so it stays an octave above it
        // through the whole glide; the deactivation sound keeps the same ratio on the way down.
        on.Mix(T(Wave::Square, 0.38f, 600, 1800, 0.12f, {0.05f, 0.1f, 0.6f, 0.15f}, 0.125f));
        g->shieldActivate_ = Finish(on, "shieldActivate", kLoudness, 4000);
        Sound off = T(Wave::Triangle, 0.38f, 900, 280, 0.5f, {0.01f, 0.1f, 0.7f, 0.2f});
        off.Mix(T(Wave::Square, 0.38f, 1800, 560, 0.12f, {0.01f, 0.1f, 0.6f, 0.2f}, 0.125f));
        g->shieldDeactivate_ = Finish(off, "shieldDeactivate", kLoudness, 4000);
    }
    {
        Sound bonk = T(Wave::Square, 0.14f, 880, 620, 0.4f, {0.001f, 0.05f, 0.3f, 0.08f}, 0.25f);
        // This higher layer hardly falls in pitch and lasts 60 ms longer than the square, so a
        // ring is left after the knock.
        bonk.Mix(T(Wave::Triangle, 0.2f, 1760, 1700, 0.3f, {0.001f, 0.08f, 0.2f, 0.1f}));
        g->shieldHit_ = Finish(bonk, "shieldHit", kLoudness, 4500);
    }
    {
        Sound sparkle = Arpeggio({"G6", "B6", "D7", "G7", "D7", "G7"}, 0.05f, 0.14f, Wave::Triangle);
        // The echo is scaled on a copy, so the direct run keeps its full level. Its delay of 0.15
        // s is three note gaps, which puts the echo of the first note under the fourth.
        Sound echo = sparkle;
        sparkle.Mix(echo.Gain(0.35f), 0.15f);
        g->reward_ = Finish(sparkle, "reward");
    }
    {
        Sound boom = T(Wave::Noise, 0.95f, 0, 0, 0.7f, {0.003f, 0.25f, 0.35f, 0.6f}, 0.5f, 31);
        boom.LowPass(900);
        boom.Mix(T(Wave::Sine, 0.7f, 95, 30, 0.8f, {0.003f, 0.2f, 0.4f, 0.4f}));
        g->explosion_ = Finish(boom, "explosion", kLoudness);
    }
    {
        Sound buzz = T(Wave::Square, 0.11f, 190, 0, 0.4f, {0.003f, 0.03f, 0.8f, 0.03f});
        // Then appends to buzz itself, giving two buzzes with a short rest, the second one lower:
        // 0.11 + 0.03 + 0.16 = 0.3 s in all.
        buzz.Then(Sound::Silence(0.03f)).Then(T(Wave::Square, 0.16f, 140, 0, 0.4f, {0.003f, 0.03f, 0.8f, 0.06f}));
        g->wrong_ = Finish(buzz, "wrong", kLoudness, 1200);
    }
    {
        // Whole cycles of every partial in one second, and a swell at 4 Hz, so the second
        // runs on into itself; the soft noise under it is folded at the seam.
        const float length = kEngineSeconds + 0.1f;
        // No attack or release: a fade at either end would be heard as a dip each time the loop
        // comes round.
        const Envelope flat{0, 0, 1, 0};
        Sound hum = T(Wave::Triangle, length, 55, 0, 0.5f, flat);
        hum.Mix(T(Wave::Sine, length, 110, 0, 0.3f, flat));
        hum.Mix(T(Wave::Square, length, 165, 0, 0.05f, flat, 0.3f));
        Sound rumble = T(Wave::Noise, length, 800, 0, 0.2f, flat, 0.5f, 41);
        rumble.LowPass(300);
        hum.Mix(rumble);
        // The swell moves the level between 0.7 and 1. It is applied before the fold, so the spare
        // 0.1 s at the end has the same swell phase as the first 0.1 s it is blended with.
        std::vector<float> s = hum.samples();
        for (size_t i = 0; i < s.size(); ++i)
            s[i] *= 0.85f + 0.15f * std::sin(2 * engine::kPi * 4 * static_cast<float>(i) / Sound::kFrequency);
        hum = SoundTools::Loop(Sound(std::move(s)), kEngineSeconds, 0.1f);
        // Levelled after the fold, on the samples that will really play, and by the average
        // instead of the loudest moment that Finish uses.
        SoundTools::Normalise(hum, kEngineLoudness, Measure::Average);
        g->engineLoop_ = hum.ToClip("engineLoop");
    }
    // The three variants differ in seed, length and thump. The last is two crashes in a row, 0.3 +
    // 0.18 = 0.48 s, levelled as one sound so that their balance is kept.
    g->crashes_[0] = Finish(Crash(51, 0, 0.35f, 180), "asteroidCrash0");
    g->crashes_[1] = Finish(Crash(53, 9000, 0.45f, 120), "asteroidCrash1");
    g->crashes_[2] = Finish(Crash(57, 4000, 0.3f, 240).Then(Crash(59, 0, 0.18f, 160)), "asteroidCrash2");
    return g;
}

std::vector<engine::AudioClipRef> GameSound::All() const {
    std::vector<engine::AudioClipRef> all = {
        doorOpen_,  doorClose_, click_,     collect_,  confirm_,        typing_,
        steam_,     coins_,     hitBig_,    hitSmall_, shieldActivate_, shieldDeactivate_,
        shieldHit_, reward_,    explosion_, wrong_,    engineLoop_};
    // Further crash variants are picked up from the array by themselves, but a new named clip has
    // to be added to the list above.
    all.insert(all.end(), crashes_.begin(), crashes_.end());
    return all;
}

}  // namespace floemark
