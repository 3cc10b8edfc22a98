// What the game's art and sound cost to make at start: the whole picture catalogue and
// the effect clips against allocating the same pictures and clips blank, and each
// soundtrack track against a silent buffer of its length, all measured in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "Ratios.h"
#include "assets/GameArt.h"
#include "assets/GameSound.h"
#include "assets/Soundtrack.h"

using namespace floemark;

namespace {

// Each pass builds a fresh catalogue and drops it at the end of the loop body, so the time covers
// freeing the art as well as making it.
void BM_BuildArt(benchmark::State& state) {
    for (auto _ : state) {
        auto art = GameArt::Build();
        benchmark::DoNotOptimize(art.get());
    }
}
BENCHMARK(BM_BuildArt)->Unit(benchmark::kMillisecond);

// The baseline: the same pictures, allocated and cleared but not drawn.
void BM_BlankPictures(benchmark::State& state) {
    std::vector<std::pair<int, int>> sizes;
    // The sizes are collected before the loop, so whatever Get() has to do stays out of the
    // baseline's time.
    for (const Art* a : GameArt::Get().All()) sizes.push_back({a->picture.width(), a->picture.height()});
    for (auto _ : state) {
        std::vector<engine::Picture> pictures;
        // Without this the vector would regrow as it fills, and moving the pictures already made
        // would be charged to the baseline.
        pictures.reserve(sizes.size());
        for (auto [w, h] : sizes) pictures.emplace_back(w, h);
        benchmark::DoNotOptimize(pictures.data());
    }
    state.counters["pictures"] = static_cast<double>(sizes.size());
}
BENCHMARK(BM_BlankPictures)->Unit(benchmark::kMillisecond);

void BM_BuildSounds(benchmark::State& state) {
    for (auto _ : state) {
        auto sound = GameSound::Build();
        benchmark::DoNotOptimize(sound.get());
    }
}
BENCHMARK(BM_BuildSounds)->Unit(benchmark::kMillisecond);

void BM_BlankSounds(benchmark::State& state) {
    std::vector<size_t> lengths;
    // The length is the count of stored floats, so a blank clip takes as much sample memory as the
    // real one.
    for (const auto& clip : GameSound::Get().All()) lengths.push_back(clip->samples().size());
    for (auto _ : state) {
        std::vector<engine::AudioClipRef> clips;
        // A vector built from a count zeroes its floats, so the baseline pays for writing the
        // memory as well as for reserving it.
        for (size_t n : lengths) clips.push_back(engine::AudioClip::Make("blank", std::vector<float>(n)));
        benchmark::DoNotOptimize(clips.data());
    }
}
BENCHMARK(BM_BlankSounds)->Unit(benchmark::kMillisecond);

void BM_RenderTrack(benchmark::State& state) {
    const int track = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::Sound music = Soundtrack::Render(track);
        benchmark::DoNotOptimize(music.samples().data());
    }
    state.SetLabel(Soundtrack::Name(track));
}
// DenseRange includes both ends, hence the - 1: with 3 tracks the arguments would be 0, 1 and 2.
BENCHMARK(BM_RenderTrack)->DenseRange(0, Soundtrack::kTracks - 1)->Unit(benchmark::kMillisecond);

void BM_BlankTrack(benchmark::State& state) {
    const size_t n = Soundtrack::Get().Track(static_cast<int>(state.range(0)))->samples().size();
    for (auto _ : state) {
        // The braces matter: with parentheses this line would declare a function taking a vector
        // named n, not a buffer of n samples.
        engine::Sound music{std::vector<float>(n)};
        benchmark::DoNotOptimize(music.samples().data());
    }
}
BENCHMARK(BM_BlankTrack)->DenseRange(0, Soundtrack::kTracks - 1)->Unit(benchmark::kMillisecond);

// Each of the three against its baseline in turns (Ratios.h), one of each a pair.
void BM_ArtPairs(benchmark::State& state) {
    std::vector<std::pair<int, int>> sizes;
    for (const Art* a : GameArt::Get().All()) sizes.push_back({a->picture.width(), a->picture.height()});
    // A batch of 1 makes each pair one build against one blank set. The counters are in
    // microseconds while the row is in milliseconds, so a 2.5 ms build shows as game_us 2500.
    bench::Interleaved(
        state, 1, [] { benchmark::DoNotOptimize(GameArt::Build().get()); },
        [&] {
            std::vector<engine::Picture> pictures;
            pictures.reserve(sizes.size());
            for (auto [w, h] : sizes) pictures.emplace_back(w, h);
            benchmark::DoNotOptimize(pictures.data());
        });
}
// Interleaved sets each turn's time to the game's side alone; without UseManualTime the row would
// count both sides. Thirty turns give 15 pairs in each order.
BENCHMARK(BM_ArtPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SoundPairs(benchmark::State& state) {
    std::vector<size_t> lengths;
    for (const auto& clip : GameSound::Get().All()) lengths.push_back(clip->samples().size());
    bench::Interleaved(
        state, 1, [] { benchmark::DoNotOptimize(GameSound::Build().get()); },
        [&] {
            std::vector<engine::AudioClipRef> clips;
            for (size_t n : lengths) clips.push_back(engine::AudioClip::Make("blank", std::vector<float>(n)));
            benchmark::DoNotOptimize(clips.data());
        });
}
BENCHMARK(BM_SoundPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_TrackPairs(benchmark::State& state) {
    const int track = static_cast<int>(state.range(0));
    // The finished track is read only for its length; the game's side renders the track anew on
    // every call.
    const size_t n = Soundtrack::Get().Track(track)->samples().size();
    bench::Interleaved(
        state, 1, [track] { benchmark::DoNotOptimize(Soundtrack::Render(track).samples().data()); },
        [n] {
            engine::Sound music{std::vector<float>(n)};
            benchmark::DoNotOptimize(music.samples().data());
        });
    state.SetLabel(Soundtrack::Name(track));
}
// Ten pairs for each track, five with the blank buffer first and five with the render first.
BENCHMARK(BM_TrackPairs)
    ->DenseRange(0, Soundtrack::kTracks - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
