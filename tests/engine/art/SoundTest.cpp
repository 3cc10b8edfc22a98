// The synthesizer: clip lengths, a signal that is really there, and the pitch it should
// have (counted by zero crossings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/art/Sound.h"

using namespace engine;

namespace {

// Counts sign changes between neighbouring samples in [from, to). Zero counts as positive, so a
// wave that touches zero and goes back up adds nothing, while one that goes below adds one. The
// loop starts at from + 1 because it looks back one sample; an empty range gives 0.
int Crossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return n;
}

float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    return m;
}

TEST(Sound, EveryWaveHasItsLengthAndPitch) {
    struct Case {
        Wave wave;
        const char* name;
    } cases[] = {{Wave::Sine, "sine"}, {Wave::Square, "square"}, {Wave::Triangle, "triangle"}, {Wave::Saw, "saw"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sound s = Sound::Tone({.wave = c.wave, .seconds = 0.5f, .frequency = 220, .volume = 0.8f});
        EXPECT_EQ(s.samples().size(), 22050u);
        EXPECT_FLOAT_EQ(s.seconds(), 0.5f);
        EXPECT_NEAR(Peak(s.samples()), 0.8f, 0.01f);
        // Two crossings per cycle: 110 cycles in half a second.
        EXPECT_NEAR(Crossings(s.samples(), 0, s.samples().size()), 220, 2);
        AudioClipRef clip = s.ToClip(c.name);
        EXPECT_FLOAT_EQ(clip->length(), 0.5f);
        EXPECT_EQ(clip->name(), c.name);
    }
}

TEST(Sound, SineIsCloseToTheRealThing) {
    // The envelope has no attack, decay or release and a sustain of 1, so the bare wave is
    // compared with std::sin. At 441 Hz a cycle is exactly 100 samples, and a stride of 7 shares
    // no factor with 100, so the checks land on every phase of it.
    Sound s = Sound::Tone({.seconds = 0.1f, .frequency = 441, .volume = 1, .envelope = {0, 0, 1, 0}});
    for (size_t i = 0; i < s.samples().size(); i += 7)
        EXPECT_NEAR(s.samples()[i], std::sin(2 * 3.14159265 * 441 * static_cast<double>(i) / 44100), 0.002) << i;
}

TEST(Sound, SweepChangesThePitchAlongTheTone) {
    // The glide is even in octaves, not in hertz: 200 * 4^t averages 239 Hz over the first
    // quarter. A straight line from 200 to 800 would average 275 Hz, about 137 crossings instead
    // of 119, and fall outside the tolerance.
    Sound up = Sound::Tone({.wave = Wave::Sine, .seconds = 1, .frequency = 200, .endFrequency = 800});
    const auto& s = up.samples();
    size_t q = s.size() / 4;
    int first = Crossings(s, 0, q), last = Crossings(s, 3 * q, s.size());
    // An even glide in pitch: about 240 Hz on average in the first quarter, 680 in the last.
    EXPECT_NEAR(first, 2 * 239 / 4, 6);
    EXPECT_NEAR(last, 2 * 676 / 4, 6);
    Sound down = Sound::Tone({.wave = Wave::Square, .seconds = 1, .frequency = 800, .endFrequency = 200});
    // Reuses q and s from the rising tone, which works because both tones last one second and so
    // have the same sample count.
    EXPECT_GT(Crossings(down.samples(), 0, q), 2 * Crossings(down.samples(), 3 * q, s.size()));
}

TEST(Sound, NoiseIsLoudRepeatableAndPitchedByItsRate) {
    Sound hiss = Sound::Tone({.wave = Wave::Noise, .seconds = 0.5f, .frequency = 0, .volume = 0.5f});
    Sound again = Sound::Tone({.wave = Wave::Noise, .seconds = 0.5f, .frequency = 0, .volume = 0.5f});
    EXPECT_EQ(hiss.samples(), again.samples());
    double energy = 0;
    for (float v : hiss.samples()) energy += v * v;
    // Mean square rather than peak, so a few stray spikes can't pass for noise. Values spread
    // evenly over -0.5 to 0.5 would give 0.25 / 3, about 0.083.
    EXPECT_GT(energy / static_cast<double>(hiss.samples().size()), 0.05);
    Sound rumble = Sound::Tone({.wave = Wave::Noise, .seconds = 0.5f, .frequency = 200, .volume = 0.5f});
    EXPECT_LT(Crossings(rumble.samples(), 0, 22050), Crossings(hiss.samples(), 0, 22050) / 10);
    // The filter runs on a temporary copy, because hiss is still needed unfiltered in the
    // comparison below.
    Sound dull = Sound(hiss).LowPass(300);
    EXPECT_LT(Crossings(dull.samples(), 0, 22050), Crossings(hiss.samples(), 0, 22050) / 3);
}

TEST(Sound, EnvelopeShapesTheLoudness) {
    // A square wave at volume 1 has a constant magnitude, so the absolute value of a sample is the
    // envelope itself. The attack ends at 0.1 s, the decay at 0.2 s, and the release runs from 0.8
    // s to the end.
    Sound s = Sound::Tone({.wave = Wave::Square,
                           .seconds = 1,
                           .frequency = 100,
                           .volume = 1,
                           .envelope = {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f}});
    const auto& v = s.samples();
    auto at = [&](float t) { return std::fabs(v[static_cast<size_t>(t * 44100)]); };
    EXPECT_NEAR(at(0.05f), 0.5f, 0.01f);   // half way up the attack
    EXPECT_NEAR(at(0.15f), 0.75f, 0.01f);  // half way down the decay
    EXPECT_NEAR(at(0.5f), 0.5f, 0.001f);   // sustained
    EXPECT_NEAR(at(0.9f), 0.25f, 0.01f);   // half way through the release
    EXPECT_LT(std::fabs(v.back()), 0.001f);
}

TEST(Sound, MixingAndStringingTogether) {
    Sound a = Sound::Tone({.seconds = 0.25f});
    Sound b = Sound::Tone({.seconds = 0.5f});
    EXPECT_FLOAT_EQ(Sound(a).Then(b).seconds(), 0.75f);
    // The second argument is the start time of the mixed-in sound: b begins at 0.5 s, after a has
    // ended, and stretches the result to 1.0 s. In the next line a ends at 0.35 s, inside b, so
    // the length stays 0.5 s.
    EXPECT_FLOAT_EQ(Sound(a).Mix(b, 0.5f).seconds(), 1.0f);
    EXPECT_FLOAT_EQ(Sound(b).Mix(a, 0.1f).seconds(), 0.5f);
    Sound loud = Sound(b).Mix(b).Mix(b).Gain(2);
    // Sums above 1 are kept while sounds are being combined; the limit applies only in ToClip.
    EXPECT_GT(Peak(loud.samples()), 1.0f);
    EXPECT_LE(Peak(loud.ToClip("loud")->samples()), 1.0f);  // clipped on the way out
    Sound gap = Sound(a).Then(Sound::Silence(0.1f));
    EXPECT_EQ(gap.samples().back(), 0.0f);
}

}  // namespace
