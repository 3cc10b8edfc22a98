// A small music sequencer for the soundtrack: notes on a grid of steps at a tempo, written
// as text a line per voice, played by synthesizer instruments into one buffer, then a
// gentle echo and fades. One step is 1 / stepsPerBeat of a beat.
//
// A line is a list of tokens, one per step: a note ("C4", "F#3", "Bb5"), several notes
// at once ("C4+E4+G4"), "-" to hold the note before one more step, "." for a rest.
//
//     Sequencer seq(84, 2);  // 84 beats a minute, eighth-note steps
//     seq.AddLine(lead, "E5 - G5 . A5 - - .", 0);
//     engine::Sound music = seq.Finish(seq.StepsFor(4));
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/art/Sound.h"

namespace floemark {

struct Instrument {
    engine::Wave wave = engine::Wave::Triangle;
    engine::Envelope envelope{};
    float volume = 0.3f;
    float duty = 0.5f;
    // Cents: a second oscillator this far above the first, for a softer, wider tone.
    float detune = 0;
    // Each note's own tail beyond its written length, in seconds (a pad's long release).
    float tail = 0.05f;
    // Hz: a gentle low-pass over everything this instrument plays (instruments with the
    // same cutoff share one filtered bus); 0 leaves the tone as it is.
    float lowPass = 0;
    float sweep = 0;  // semitones the pitch glides over the note (a drum's drop)
};

class Sequencer {
public:
    Sequencer(float bpm, int stepsPerBeat);

    double StepSeconds() const { return stepSeconds_; }
    // Steps in `bars` bars of four beats.
    int StepsFor(int bars) const { return bars * 4 * stepsPerBeat_; }

    // One note: `midi` from `step` for `steps` steps.
    void Note(const Instrument& instrument, int midi, double step, double steps, float velocity = 1);
    // A line of tokens from `fromStep`; returns the number of steps it covers.
    int AddLine(const Instrument& instrument, std::string_view tokens, int fromStep, float velocity = 1,
                int transpose = 0);

    // A feedback echo `delaySteps` steps long, each repeat `feedback` as loud and duller.
    void Echo(double delaySteps, float feedback, float mix);
    // Renders to `totalSteps` steps (and not a sample more), fading in and out at the ends
    // so that one track joins the next without a click.
    engine::Sound Finish(int totalSteps, float fadeInSeconds, float fadeOutSeconds);

    // "C4" is 60, "A4" 69; -1 for something that is not a note.
    static int ParseNote(std::string_view name);
    static float Frequency(int midi);
    // Tones of a chord name ("Am", "F", "Dm7", "Cmaj7", "Gsus4", "Eadd9") from its root
    // in `octave`; empty for an unknown name.
    static std::vector<int> Chord(std::string_view name, int octave);

private:
    int stepsPerBeat_;
    double stepSeconds_;
    // One buffer per low-pass cutoff, filtered and summed when the music is finished.
    struct Bus {
        float lowPass;
        std::vector<float> samples;
    };
    std::vector<float>& BusFor(float lowPass);
    void MixBuses();
    std::vector<Bus> buses_;
    std::vector<float> buffer_;
};

}  // namespace floemark
