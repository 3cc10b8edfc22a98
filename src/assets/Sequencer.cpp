/*
 * Turns text scores into samples: AddLine reads tokens and passes finished notes to Note, which
 * synthesizes each one and adds it to a buffer picked by the instrument's low-pass cutoff. Echo
 * and Finish first fold the filtered buffers into the main one, so both work on the whole mix. Add
 * the notes first, then call Echo, then Finish once, because Finish moves the main buffer out.
 */
#include "assets/Sequencer.h"

#include <algorithm>
#include <cmath>

namespace floemark {

using engine::Sound;

Sequencer::Sequencer(float bpm, int stepsPerBeat)
    : stepsPerBeat_(std::max(1, stepsPerBeat)), stepSeconds_(60.0 / bpm / std::max(1, stepsPerBeat)) {}

float Sequencer::Frequency(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// The accidental shifts the semitone before the octave is added, so a name may cross an octave:
// "Cb4" gives 5 * 12 - 1 = 59, the same as "B3". The lowest result is 11 ("Cb0"), so -1 can't be
// mistaken for a note.
int Sequencer::ParseNote(std::string_view s) {
    if (s.size() < 2) return -1;
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    char letter = s[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semis = kSemis[letter - 'A'];
    size_t i = 1;
    if (s[i] == '#') {
        ++semis;
        ++i;
    } else if (s[i] == 'b') {
        --semis;
        ++i;
    }
    // The length test comes first, so a name without an octave, such as "C#", is refused before
    // s[i] is read.
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '8') return -1;
    return (s[i] - '0' + 1) * 12 + semis;
}

std::vector<int> Sequencer::Chord(std::string_view name, int octave) {
    if (name.empty()) return {};
    std::string root(1, name[0]);
    size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) root += name[i++];
    // Going through ParseNote means an octave outside 0 to 8 also ends in an empty chord. "Am" in
    // octave 4 has base 69 and becomes {69, 72, 76}.
    int base = ParseNote(root + std::to_string(octave));
    if (base < 0) return {};
    std::string_view q = name.substr(i);
    std::vector<int> steps;
    if (q.empty()) steps = {0, 4, 7};
    else if (q == "m") steps = {0, 3, 7};
    else if (q == "7") steps = {0, 4, 7, 10};
    else if (q == "m7") steps = {0, 3, 7, 10};
    else if (q == "maj7") steps = {0, 4, 7, 11};
    else if (q == "sus2") steps = {0, 2, 7};
    else if (q == "sus4") steps = {0, 5, 7};
    else if (q == "add9") steps = {0, 4, 7, 14};
    else if (q == "madd9") steps = {0, 3, 7, 14};
    else if (q == "6") steps = {0, 4, 7, 9};
    else return {};
    for (int& s : steps) s += base;
    return steps;
}

void Sequencer::Note(const Instrument& in, int midi, double step, double steps, float velocity) {
    const double seconds = steps * stepSeconds_ + in.tail;
    engine::Tone tone{.wave = in.wave,
                      .seconds = static_cast<float>(seconds),
                      .frequency = Frequency(midi),
                      .endFrequency = in.sweep != 0 ? Frequency(midi) * std::pow(2.0f, in.sweep / 12.0f) : 0.0f,
                      .volume = in.volume * velocity,
                      .envelope = in.envelope,
                      .duty = in.duty,
                      .seed = static_cast<uint32_t>(midi * 7919 + static_cast<int>(step))};
    // The release is the note's tail, so a held note sounds for its written length.
    tone.envelope.release = std::max(in.envelope.release, in.tail);
    Sound s = Sound::Tone(tone);
    // The second voice is mixed at 0.7 and the sum divided by 1.7, so a detuned note peaks no
    // higher than one voice alone. An endFrequency of 0 (no sweep) stays 0 when scaled.
    if (in.detune != 0) {
        const float up = std::pow(2.0f, in.detune / 1200.0f);
        tone.frequency *= up;
        tone.endFrequency *= up;
        s.Mix(Sound::Tone(tone), 0, 0.7f);
        s.Gain(1.0f / 1.7f);
    }
    // Each start is rounded from the grid afresh, so rounding errors don't add up along a line.
    const size_t at = static_cast<size_t>(std::lround(step * stepSeconds_ * Sound::kFrequency));
    const auto& samples = s.samples();
    std::vector<float>& bus = BusFor(in.lowPass);
    if (bus.size() < at + samples.size()) bus.resize(at + samples.size());
    for (size_t i = 0; i < samples.size(); ++i) bus[at + i] += samples[i];
}

// The reference holds only until a new cutoff is added, since push_back may move the buses; Note
// uses it at once.
std::vector<float>& Sequencer::BusFor(float lowPass) {
    if (lowPass <= 0) return buffer_;
    for (Bus& b : buses_)
        if (b.lowPass == lowPass) return b.samples;
    buses_.push_back({lowPass, {}});
    return buses_.back().samples;
}

// Clears the buses at the end, so Echo and Finish can both call it without adding a voice twice.
void Sequencer::MixBuses() {
    for (Bus& b : buses_) {
        Sound s(std::move(b.samples));
        s.LowPass(b.lowPass);
        const auto& v = s.samples();
        if (buffer_.size() < v.size()) buffer_.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) buffer_[i] += v[i];
    }
    buses_.clear();
}

int Sequencer::AddLine(const Instrument& in, std::string_view tokens, int fromStep, float velocity, int transpose) {
    std::vector<int> held;
    int heldFrom = 0, step = 0;
    // A note's length is known only when a token other than "-" arrives, so notes wait in held
    // until then. In "E5 - G5 ." the E5 is played at G5 (step 0, 2 steps long) and the G5 at the
    // rest (step 2, 1 step long).
    auto flush = [&](int endStep) {
        for (int midi : held) Note(in, midi + transpose, fromStep + heldFrom, endStep - heldFrom, velocity);
        held.clear();
    };
    size_t i = 0;
    while (i < tokens.size()) {
        while (i < tokens.size() && (tokens[i] == ' ' || tokens[i] == '\n' || tokens[i] == '|')) ++i;
        if (i >= tokens.size()) break;
        size_t j = i;
        while (j < tokens.size() && tokens[j] != ' ' && tokens[j] != '\n' && tokens[j] != '|') ++j;
        std::string_view t = tokens.substr(i, j - i);
        i = j;
        if (t == "-") {
            ++step;
            continue;
        }
        flush(step);
        if (t != ".") {
            for (size_t a = 0; a <= t.size();) {
                size_t b = t.find('+', a);
                if (b == std::string_view::npos) b = t.size();
                int midi = ParseNote(t.substr(a, b - a));
                // A name that doesn't parse adds no note but still takes its step, so the rest of
                // the line keeps its place.
                if (midi >= 0) held.push_back(midi);
                a = b + 1;
            }
            heldFrom = step;
        }
        ++step;
    }
    flush(step);
    return step;
}

void Sequencer::Echo(double delaySteps, float feedback, float mix) {
    MixBuses();
    const size_t delay = static_cast<size_t>(std::lround(delaySteps * stepSeconds_ * Sound::kFrequency));
    if (delay == 0 || delay >= buffer_.size()) return;
    // The echo line is darkened each time round by a one-pole filter.
    std::vector<float> wet(buffer_.size());
    float lp = 0;
    // Reading wet one delay back makes each repeat feed the next. wet is as long as the buffer, so
    // repeats past its end are dropped.
    for (size_t i = delay; i < buffer_.size(); ++i) {
        const float in = buffer_[i - delay] + wet[i - delay] * feedback;
        lp += 0.35f * (in - lp);
        wet[i] = lp;
    }
    for (size_t i = 0; i < buffer_.size(); ++i) buffer_[i] += wet[i] * mix;
}

Sound Sequencer::Finish(int totalSteps, float fadeInSeconds, float fadeOutSeconds) {
    MixBuses();
    const size_t n = static_cast<size_t>(std::lround(totalSteps * stepSeconds_ * Sound::kFrequency));
    // Cuts note tails and echoes past the last step, or pads with silence if the notes end early.
    buffer_.resize(n);
    const size_t in = std::min(n, static_cast<size_t>(fadeInSeconds * Sound::kFrequency));
    const size_t out = std::min(n, static_cast<size_t>(fadeOutSeconds * Sound::kFrequency));
    for (size_t i = 0; i < in; ++i) buffer_[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) buffer_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    return Sound(std::move(buffer_));
}

}  // namespace floemark
