// The mixer's sums: resampling by pitch, voices added together, muting, looping ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

// Frame i holds i / 100, negated on the second channel, so an output value tells which clip frame
// and which side it came from.
AudioClipRef Ramp(int frames, int channels = 1) {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) s.push_back(static_cast<float>(i) / 100.0f * (c == 0 ? 1.0f : -1.0f));
    return AudioClip::Make("ramp", std::move(s), channels);
}

std::vector<float> MixFrames(Mixer& m, int frames) {
    // Prefilled with 99 so that a sample Mix leaves unwritten shows up. Output is interleaved
    // stereo: frame i is at 2 * i and 2 * i + 1.
    std::vector<float> out(2 * static_cast<size_t>(frames), 99.0f);
    m.Mix(out.data(), frames);
    return out;
}

TEST(Mixer, PitchResamplesBetweenSamples) {
    Mixer m;
    m.Start(Ramp(10), {.volume = 1, .pitch = 0.5f});
    auto out = MixFrames(m, 4);
    const float want[] = {0.0f, 0.005f, 0.01f, 0.015f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[2 * i], want[i], 1e-6f) << i;
        EXPECT_NEAR(out[2 * i + 1], want[i], 1e-6f) << i;  // mono on both sides
    }
    Mixer fast;
    fast.Start(Ramp(10), {.volume = 1, .pitch = 2});
    // At pitch 2 the output reads clip frames 0, 2, 4, 6 and 8; the next position, 10, is past the
    // end. So quick[2], the left side of output frame 1, holds clip frame 2.
    auto quick = MixFrames(fast, 6);
    EXPECT_NEAR(quick[2], 0.02f, 1e-6f);
    EXPECT_NEAR(quick[8], 0.08f, 1e-6f);
    EXPECT_EQ(quick[10], 0.0f);  // ended after 5 frames, the rest silent
    EXPECT_EQ(fast.voiceCount(), 0);
}

TEST(Mixer, VoicesAddUpWithTheirVolumesAndMuteSilences) {
    Mixer m;
    m.Start(Ramp(8, 2), {.volume = 0.5f});
    auto second = m.Start(Ramp(8, 2), {.volume = 1});
    auto muted = m.Start(Ramp(8, 2), {.volume = 1, .mute = true});
    auto out = MixFrames(m, 4);
    // Left side of frame 3. The muted voice adds nothing here, yet its time below has moved on by
    // the same 4 frames.
    EXPECT_NEAR(out[6], 0.03f * 1.5f, 1e-6f);
    EXPECT_NEAR(out[7], -0.03f * 1.5f, 1e-6f);  // stereo keeps its sides
    EXPECT_NEAR(m.TimeOf(muted), 4.0 / 44100, 1e-9);
    m.Stop(second);
    // Set replaces the settings, and mute is off by default, so the voice is heard from frame 4:
    // 0.04 * 0.5 from the first voice plus 0.04 from this one.
    m.Set(muted, {.volume = 1});
    out = MixFrames(m, 1);
    EXPECT_NEAR(out[0], 0.04f * 0.5f + 0.04f, 1e-6f);
}

TEST(Mixer, LoopWrapsAndOutputIsClipped) {
    Mixer m;
    auto id = m.Start(Ramp(4), {.loop = true});
    auto out = MixFrames(m, 6);
    EXPECT_NEAR(out[8], 0.0f, 1e-6f);  // frame 4 is frame 0 again
    EXPECT_NEAR(out[10], 0.01f, 1e-6f);
    EXPECT_TRUE(m.IsPlaying(id));
    m.Advance(44100 * 3);
    EXPECT_TRUE(m.IsPlaying(id));

    Mixer loud;
    for (int i = 0; i < 3; ++i) loud.Start(AudioClip::Make("full", std::vector<float>(4, 0.9f)), {});
    out = MixFrames(loud, 2);
    // Three voices of 0.9 sum to 2.7, held to 1.
    EXPECT_EQ(out[0], 1.0f);
}

TEST(Mixer, IdsAreNeverReusedAcrossMixers) {
    Mixer a, b;
    auto id = a.Start(Ramp(100), {});
    EXPECT_TRUE(a.IsPlaying(id));
    EXPECT_FALSE(b.IsPlaying(id));
    // A clip without frames starts no voice and gives id 0.
    EXPECT_EQ(a.Start(AudioClip::Make("empty", {}), {}), 0u);
    EXPECT_NE(b.Start(Ramp(100), {}), id);
}

}  // namespace
