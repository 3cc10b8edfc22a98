/*
 * Turns four short text scores into finished music and keeps each rendered clip for reuse. Each
 * score is a list of sections; their chords are walked one bar at a time, and the layer bits
 * decide which voices sound. Chords drive pads, bass, arpeggio and drums bar by bar, while lead
 * and bell lines are laid over a whole section once its bars are placed. Echo, fades and levelling
 * then follow in that order. A running step counter ties all the parts together, and a lock per
 * track guards the kept clips.
 */
#include "assets/Soundtrack.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "assets/Sequencer.h"
#include "assets/SoundTools.h"

namespace floemark {

using engine::Envelope;
using engine::Sound;
using engine::Wave;

namespace {

// ---- Tunables of the music ----
constexpr int kStepsPerBeat = 2;  // eighth-note steps, eight to a bar
// Comes to 8. The bar patterns, the lead and bell lines and the second kick at step 4 are all
// written for this count, so a change here means rewriting them too.
constexpr int kStepsPerBar = 4 * kStepsPerBeat;
constexpr float kFadeIn = 0.8f, kFadeOut = 2.0f;
constexpr float kMusicLoudness = 0.11f;  // the same for every track (see SoundTools)
constexpr float kEchoSteps = 3, kEchoFeedback = 0.35f, kEchoMix = 0.3f;
// One low-pass for the pads, the arpeggio and the lead: it rounds the square waves off
// (one shared filter, since filtering costs as much as the voices).
constexpr float kSoftening = 2200;

// One bit per voice, so a section combines them with | and the player tests them with &: Pad |
// Bass | Arp is 7.
enum Layer : unsigned { Pad = 1, Bass = 2, Arp = 4, Lead = 8, Bell = 16, Drums = 32 };

// The voices every track shares: the one style of the soundtrack.
const Instrument kPad{
    .wave = Wave::Triangle, .envelope = {0.6f, 0.5f, 0.7f, 1.0f}, .volume = 0.12f, .tail = 1.0f, .lowPass = kSoftening};
const Instrument kBass{.wave = Wave::Triangle, .envelope = {0.01f, 0.25f, 0.6f, 0.1f}, .volume = 0.3f, .tail = 0.1f};
const Instrument kArp{.wave = Wave::Square,
                      .envelope = {0.004f, 0.14f, 0.15f, 0.12f},
                      .volume = 0.05f,
                      .duty = 0.25f,
                      .tail = 0.12f,
                      .lowPass = kSoftening};
const Instrument kLead{.wave = Wave::Square,
                       .envelope = {0.02f, 0.25f, 0.55f, 0.25f},
                       .volume = 0.085f,
                       .duty = 0.3f,
                       .detune = 5,
                       .tail = 0.25f,
                       .lowPass = kSoftening};
// A sustain of 0 makes a struck note die away by itself after about 0.7 seconds, however long the
// score holds it.
const Instrument kBell{.wave = Wave::Sine, .envelope = {0.002f, 0.7f, 0.0f, 0.7f}, .volume = 0.2f, .tail = 0.9f};
const Instrument kKick{
    .wave = Wave::Sine, .envelope = {0.002f, 0.12f, 0.0f, 0.05f}, .volume = 0.22f, .tail = 0.05f, .sweep = -16};
// Noise drawn 5 000 times a second: a soft tick rather than a hiss.
const Instrument kHat{.wave = Wave::Noise, .envelope = {0.001f, 0.02f, 0.0f, 0.01f}, .volume = 0.03f, .tail = 0.0f};

// The number of chords sets the section's length. The lead and bell texts span the whole section,
// so eight chords need 64 tokens.
struct Section {
    const char* chords;  // one chord a bar
    unsigned layers;
    // Sounds only when the Lead bit is set as well; the same goes for the bell text and its bit.
    const char* lead = nullptr;  // eight tokens a bar
    const char* bell = nullptr;
};

// The arp and bass patterns repeat in each bar that has their layer. Tokens are placed one per
// step without a length check: a ninth would sound in the next bar, and a short pattern leaves the
// bar's end empty.
struct Score {
    const char* name;
    float bpm;
    const char* arp;   // chord-tone numbers for one bar (0 the root, 3 the root an octave up)
    const char* bass;  // R root, F fifth, O octave, '-' hold, '.' rest; one bar
    std::vector<Section> sections;
};

// Track 0: A minor, drifting.
Score Drift() {
    // 28 bars of four beats at 84 beats a minute last 80 seconds, the figure in kNominalSeconds.
    return {"Drift",
            84,
            "0 1 2 1 3 2 1 2",
            "R - - - F - R -",
            {
                {"Am F", Pad},
                {"Am F C G Am F C G", Pad | Bass | Arp},
                {"Am F C G Am F C G", Pad | Bass | Arp | Lead | Drums,
                 "E5 - - D5 C5 - A4 - | C5 - - - A4 - - . | G4 - C5 - E5 - D5 - | D5 - - - . . B4 - |"
                 "E5 - - G5 E5 - D5 - | C5 - - D5 C5 - A4 - | G4 - - C5 E5 - D5 C5 | B4 - - - D5 - - ."},
                {"Dm Am F E Dm Am F E", Pad | Bass | Arp | Lead | Drums,
                 "F5 - E5 - D5 - A4 - | C5 - - - E5 - - . | A5 - G5 - F5 - C5 - | G#4 - - - B4 - - . |"
                 "F5 - E5 - D5 - F5 - | E5 - - - C5 - A4 . | C5 - D5 - F5 - A5 - | G#5 - - - E5 - - -"},
                {"Am Am", Pad | Arp},
            }};
}

// Track 1: D dorian, turning.
Score Orbit() {
    // The chords with a seventh still give the arpeggio only their first three tones. In the bell
    // section, nullptr fills the lead's place, since the fields are set by position.
    return {"Orbit",
            90,
            "0 2 1 2 3 2 1 2",
            "R - - R F - O -",
            {
                {"Dm7 G", Pad},
                {"Dm7 G Dm7 G Am7 C G Dm7", Pad | Bass | Arp},
                {"Dm7 G Dm7 G Am7 C G Dm7", Pad | Bass | Arp | Lead | Drums,
                 "A4 - D5 - E5 - F5 - | E5 - D5 - B4 - G4 - | A4 - - C5 D5 - - . | B4 - - - G4 - - . |"
                 "C5 - E5 - G5 - E5 - | E5 - D5 - C5 - G4 - | B4 - D5 - G5 - F5 - | E5 - - - D5 - - -"},
                {"Dm7 G Am7 Dm7", Pad | Arp | Bell, nullptr,
                 "D6 - - - A5 - - - | B5 - - - G5 - - - | C6 - - - E5 - - - | D5 - - - - - - -"},
                {"Dm7 Dm7", Pad | Arp},
            }};
}

// Track 2: E minor, the busiest: through the ice field.
Score Icefield() {
    return {"Icefield",
            100,
            "0 1 2 3 2 1 0 1",
            "R - R - F - R O",
            {
                {"Em C", Pad | Arp},
                {"Em C G D Em C G D", Pad | Bass | Arp | Drums},
                {"Em C G D Em C G D", Pad | Bass | Arp | Lead | Drums,
                 "B4 - E5 - G5 - F#5 E5 | E5 - - - C5 - - . | D5 - G5 - B5 - A5 G5 | F#5 - - - D5 - - . |"
                 "B4 - E5 - G5 - B5 - | A5 - G5 - E5 - C5 - | D5 - - G5 F#5 - D5 - | F#5 - - - - - . ."},
                {"Am Em C D Am Em C B", Pad | Bass | Arp | Lead | Drums,
                 "C5 - E5 - A5 - G5 - | G5 - - - E5 - B4 - | C5 - - E5 G5 - E5 - | F#5 - - - A5 - - . |"
                 "A5 - G5 - E5 - C5 - | B4 - - - G5 - - . | E5 - G5 - C6 - B5 - | D#5 - - - F#5 - - -"},
                {"Em C", Pad | Bass | Arp},
                {"Em Em", Pad},
            }};
}

// Track 3: C major, the first-run track: slow, warm, a music box over soft pads.
Score FirstLight() {
    // The arp pattern is heard only in the third section, the one with the Arp bit.
    return {"First Light",
            72,
            "0 . 2 . 3 . 2 .",
            "R - - - F - - -",
            {
                {"C Fmaj7", Pad},
                {"C Am F G C Am F G", Pad | Bass | Bell, nullptr,
                 "E5 - - - G5 - - - | A5 - - - E5 - - - | F5 - - - A5 - G5 F5 | D5 - - - - - - - |"
                 "E5 - - - G5 - C6 - | B5 - A5 - E5 - - - | F5 - A5 - G5 - F5 - | E5 - - - D5 - - -"},
                {"F G Em Am F G C C", Pad | Bass | Arp | Bell, nullptr,
                 "A5 - - - C6 - - - | B5 - - - D5 - G5 - | G5 - - - E5 - B4 - | C5 - - - E5 - A5 - |"
                 "A5 - - - F5 - C6 - | B5 - - - G5 - D5 - | E5 - - - G5 - - - | C5 - - - - - - -"},
                {"C C", Pad | Bell, nullptr, "E5 - - - G5 - - - | C5 - - - - - - -"},
            }};
}

// Builds the score afresh on each call. The callers clamp first, so the default case stands for
// track 3. A further track needs a case here, a higher kTracks and its own entry in
// kNominalSeconds, which would otherwise be filled with 0.
Score ScoreOf(int index) {
    switch (index) {
        case 0: return Drift();
        case 1: return Orbit();
        case 2: return Icefield();
        default: return FirstLight();
    }
}

// Splits at blanks, treating a run of them as one. The words are views into the text, not copies,
// so the text must outlive them; the scores use string literals, which do.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        // Trailing blanks leave i and j both at the end; without this test they would add an empty
        // word.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

void PlayBar(Sequencer& seq, const Score& score, const std::vector<int>& chord, unsigned layers, int at) {
    // An empty chord leaves the bar without these voices, yet the caller still counts it, so later
    // bars and lines keep their place. It also keeps chord[0] and the division by the chord's size
    // below valid.
    if (chord.empty()) return;
    if (layers & Pad)
        for (int midi : chord) seq.Note(kPad, midi, at, kStepsPerBar);
    if (layers & Bass) {
        const auto pattern = Words(score.bass);
        // -1 means no bass note is open. A note is sent only when its end is known, because its
        // length depends on the holds that follow.
        int held = -1, heldFrom = 0;
        auto flush = [&](int end) {
            if (held >= 0) seq.Note(kBass, held, at + heldFrom, end - heldFrom);
            held = -1;
        };
        for (int s = 0; s < static_cast<int>(pattern.size()); ++s) {
            const std::string_view t = pattern[static_cast<size_t>(s)];
            if (t == "-") continue;
            // Closes the open note before its pitch and start are overwritten. "R - - - F - R -"
            // gives the root for steps 0 to 4, the fifth for 4 to 6 and the root for 6 to 8. After
            // a '.' nothing is open, so a following '-' just lengthens the rest.
            flush(s);
            const int root = chord[0] - 24;  // two octaves under the pad
            if (t == "R") held = root;
            else if (t == "F") held = root + 7;
            else if (t == "O") held = root + 12;
            heldFrom = s;
        }
        // The last note has no successor to close it and would be lost without this. Bass notes
        // therefore never hold over into the next bar.
        flush(static_cast<int>(pattern.size()));
    }
    if (layers & Arp) {
        const auto pattern = Words(score.arp);
        for (int s = 0; s < static_cast<int>(pattern.size()); ++s) {
            const std::string_view t = pattern[static_cast<size_t>(s)];
            if (t == "." || t.empty() || t[0] < '0' || t[0] > '9') continue;
            const int k = t[0] - '0';
            // At most three tones count, so that 3 means the root an octave up even for a
            // four-note chord.
            const int size = static_cast<int>(std::min<size_t>(chord.size(), 3));
            // The arpeggio sits an octave above the pad. With a chord of 57, 60 and 64, tone 2
            // gives 64 + 12 = 76 and tone 3 gives 57 + 12 + 12 = 81.
            const int midi = chord[static_cast<size_t>(k % size)] + 12 * (k / size) + 12;
            seq.Note(kArp, midi, at + s, 1);
        }
    }
    if (layers & Drums) {
        seq.Note(kKick, 40, at, 1);
        seq.Note(kKick, 40, at + 4, 1, 0.8f);
        // Hats fall between the beats, on steps 1, 3, 5 and 7; steps 3 and 7 get 1.0, the other
        // two 0.6.
        for (int s = 1; s < kStepsPerBar; s += 2) seq.Note(kHat, 111, at + s, 1, s % 4 == 3 ? 1.0f : 0.6f);
    }
}

}  // namespace

std::string Soundtrack::Name(int index) { return ScoreOf(std::clamp(index, 0, kTracks - 1)).name; }

Sound Soundtrack::Render(int index, const engine::StopToken& stop) {
    const Score score = ScoreOf(std::clamp(index, 0, kTracks - 1));
    Sequencer seq(score.bpm, kStepsPerBeat);
    int at = 0;
    for (const Section& section : score.sections) {
        // The lines below start at the section's first step, but by then `at` has moved on to its
        // end.
        const int from = at;
        for (std::string_view name : Words(section.chords)) {
            // A bar is a few milliseconds of work: a quit never waits longer than that.
            if (stop.stopRequested()) return {};
            PlayBar(seq, score, Sequencer::Chord(name, 4), section.layers, at);
            at += kStepsPerBar;
        }
        if ((section.layers & Lead) && section.lead) seq.AddLine(kLead, section.lead, from);
        if ((section.layers & Bell) && section.bell) seq.AddLine(kBell, section.bell, from);
    }
    if (stop.stopRequested()) return {};
    seq.Echo(kEchoSteps, kEchoFeedback, kEchoMix);
    Sound music = seq.Finish(at, kFadeIn, kFadeOut);
    // Comes last, so the measured level includes the echo and the fades. The default peak limit of
    // 0.9 can hold a track below the wanted loudness.
    SoundTools::Normalise(music, kMusicLoudness, SoundTools::Measure::Average);
    return music;
}

Soundtrack& Soundtrack::Get() {
    static Soundtrack soundtrack;
    return soundtrack;
}

engine::AudioClipRef Soundtrack::Track(int index, const engine::StopToken& stop) {
    index = std::clamp(index, 0, kTracks - 1);
    const auto i = static_cast<size_t>(index);
    // Held through the rendering: a second caller for the same track waits and then finds the
    // clip, while other tracks can render at the same time.
    std::lock_guard lock(making_[i]);
    if (!clips_[i]) {
        Sound music = Render(index, stop);
        // Asks the token rather than looking for an empty sound, so a stop that arrives after the
        // last check in Render also keeps nothing. A later call starts over.
        if (stop.stopRequested()) return nullptr;
        clips_[i] = music.ToClip("soundtrack" + std::to_string(index));
    }
    return clips_[i];
}

engine::AudioClipRef Soundtrack::Silent(int index) {
    constexpr int kRate = 100;  // silence needs no detail
    // These lengths are kept by hand and must follow a score's bars and tempo. At 100 samples a
    // second, 80 seconds take 8000 samples instead of about 3.5 million at 44.1 kHz.
    float seconds = kNominalSeconds[static_cast<size_t>(index < 0 || index >= kTracks ? 0 : index)];
    return engine::AudioClip::Make(Name(index) + " (silent)",
                                   std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f), 1, kRate);
}

}  // namespace floemark
