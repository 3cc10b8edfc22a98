// The sound catalogue and the soundtrack: every clip really sounds and stays within the
// sample range, effects are levelled so none drowns the rest, the engine loop runs on
// into itself, the music tracks have their lengths and fade at both ends, and the
// sequencer reads its notes and chords.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

#include "assets/GameSound.h"
#include "assets/Sequencer.h"
#include "assets/SoundTools.h"
#include "assets/Soundtrack.h"

using namespace floemark;

namespace {

float Peak(const engine::AudioClip& c) {
    float m = 0;
    for (float v : c.samples()) m = std::max(m, std::fabs(v));
    return m;
}

void ExpectClean(const engine::AudioClip& c) {
    for (float v : c.samples()) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LE(std::fabs(v), 1.0f);
    }
    EXPECT_GT(Peak(c), 0.05f) << "silent";
}

}  // namespace

TEST(GameSound, EveryEffectSoundsCleanAndAtOneLevel) {
    const GameSound& sound = GameSound::Get();
    const auto all = sound.All();
    EXPECT_EQ(all.size(), 17u + GameSound::kAsteroidCrashes);
    std::set<std::string> names;
    float loudest = 0, quietest = 1;
    for (const auto& clip : all) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name());
        EXPECT_TRUE(names.insert(clip->name()).second);
        ExpectClean(*clip);
        EXPECT_LE(clip->length(), 1.5f);
        const float level = SoundTools::Loudness(engine::Sound(clip->samples()), clip == sound.EngineLoop()
                                                                                     ? SoundTools::Measure::Average
                                                                                     : SoundTools::Measure::Loudest);
        loudest = std::max(loudest, level);
        quietest = std::min(quietest, level);
    }
    // Ticks sit a little under the rest, nothing towers over it.
    EXPECT_LT(loudest / quietest, 2.6f);
    EXPECT_LT(sound.Typing()->length(), 0.05f);
    EXPECT_NEAR(sound.Steam()->length(), 1.0f, 0.2f);
}

TEST(GameSound, EngineLoopRunsOnIntoItselfWithoutAClick) {
    const auto& s = GameSound::Get().EngineLoop()->samples();
    ASSERT_GT(s.size(), 1000u);
    float steepest = 0;
    for (size_t i = 1; i < s.size(); ++i) steepest = std::max(steepest, std::fabs(s[i] - s[i - 1]));
    // The step from the last sample back to the first is no bigger than any step inside.
    EXPECT_LE(std::fabs(s.front() - s.back()), steepest);
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.02f);
}

TEST(Soundtrack, TracksLastAMinuteOrSoAndFadeAtBothEnds) {
    ASSERT_GE(Soundtrack::kTracks, 4);
    EXPECT_EQ(Soundtrack::kFirstRunTrack, 3);
    for (int i = 0; i < Soundtrack::kTracks; ++i) {
        SCOPED_TRACE(Soundtrack::Name(i));
        const auto clip = Soundtrack::Get().Track(i);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip, Soundtrack::Get().Track(i)) << "rendered once";
        EXPECT_GE(clip->length(), 40.0f);
        EXPECT_LE(clip->length(), 90.0f);
        ExpectClean(*clip);
        EXPECT_LT(std::fabs(clip->samples().front()), 0.01f);
        EXPECT_LT(std::fabs(clip->samples().back()), 0.01f);
        // The headless stand-in keeps the playlist's timing.
        EXPECT_NEAR(Soundtrack::Silent(i)->length(), clip->length(), 1.0f);
    }
}

// A track whose making is stopped (the game quits) gives nothing and keeps nothing: the
// next time it is asked for, it is made whole.
TEST(Soundtrack, AStoppedTrackIsNotKept) {
    Soundtrack tracks;
    const std::atomic<bool> quitting{true};
    const engine::StopToken stopped(&quitting);
    EXPECT_FALSE(tracks.Track(1, stopped));
    EXPECT_TRUE(Soundtrack::Render(1, stopped).samples().empty());
    const auto whole = tracks.Track(1);
    ASSERT_TRUE(whole);
    EXPECT_GE(whole->length(), 40.0f);
    EXPECT_EQ(tracks.Track(1, stopped), whole) << "a track already made is there at once";
}

TEST(Sequencer, ReadsNotesChordsAndLines) {
    struct Case {
        const char* name;
        int midi;
    } notes[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"C0", 12},
                 {"H4", -1}, {"C", -1},  {"C#", -1},  {"A44", -1}};
    for (const auto& c : notes) EXPECT_EQ(Sequencer::ParseNote(c.name), c.midi) << c.name;
    EXPECT_NEAR(Sequencer::Frequency(69), 440.0f, 0.01f);
    EXPECT_EQ(Sequencer::Chord("Am", 4), (std::vector<int>{69, 72, 76}));
    EXPECT_EQ(Sequencer::Chord("Dm7", 4), (std::vector<int>{62, 65, 69, 72}));
    EXPECT_TRUE(Sequencer::Chord("Qx", 4).empty());

    // "C4 - . E4+G4" is four steps: C4 held for two, a rest, a two-note chord.
    Sequencer seq(120, 2);  // a quarter of a second a step
    EXPECT_EQ(seq.AddLine({.envelope = {0, 0, 1, 0}, .tail = 0}, "C4 - . E4+G4", 0), 4);
    const engine::Sound s = seq.Finish(4, 0, 0);
    const auto& v = s.samples();
    ASSERT_EQ(v.size(), 44100u);
    auto energy = [&](double from, double to) {
        double e = 0;
        for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i) e += v[i] * v[i];
        return e;
    };
    EXPECT_GT(energy(0.3, 0.45), 10);     // C4 still held in its second step
    EXPECT_LT(energy(0.52, 0.73), 0.01);  // the rest
    EXPECT_GT(energy(0.77, 0.98), 10);    // the chord
}
