// What the benchmarks report: the game's time against its baseline's, taken in pairs one
// right after the other (the order swapped from pair to pair), so that a machine busy
// with other work slows both sides of a pair alike. Each pair gives one ratio; the
// counters are the smallest, the median and the largest of them, beside the median times
// of each side.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Pairs of (game, baseline) measurements.
struct Pairs {
    std::vector<double> game, bare;

    void Add(double g, double b) {
        game.push_back(g);
        bare.push_back(b);
    }
    std::vector<double> Ratios() const {
        std::vector<double> r;
        for (size_t i = 0; i < game.size() && i < bare.size(); ++i)
            if (bare[i] > 0) r.push_back(game[i] / bare[i]);
        return r;
    }

    // Counters `<prefix>ratio_min`, `_med`, `_max`, `<prefix>game_<unit>` and
    // `<prefix>bare_<unit>` (medians).
    void Report(benchmark::State& state, const std::string& prefix, const std::string& unit) const {
        std::vector<double> r = Ratios();
        if (r.empty()) return;
        std::sort(r.begin(), r.end());
        state.counters[prefix + "ratio_min"] = r.front();
        state.counters[prefix + "ratio_med"] = Median(r);
        state.counters[prefix + "ratio_max"] = r.back();
        state.counters[prefix + "game_" + unit] = Median(game);
        state.counters[prefix + "bare_" + unit] = Median(bare);
        state.counters[prefix + "pairs"] = static_cast<double>(r.size());
    }
};

}  // namespace bench

namespace bench {

// Runs `game` and `bare` alternately, `batch` times in a row each, one pair per turn of
// the benchmark's loop (the side that goes first swaps every turn), and reports the
// pairs' ratios with the median time of one call of each, in microseconds. The loop's
// own time is the game's.
template <class Game, class Bare>
void Interleaved(benchmark::State& state, int batch, Game&& game, Bare&& bare) {
    using Clock = std::chrono::steady_clock;
    auto time = [batch](auto& f) {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) f();
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / batch;
    };
    // One turn of each before anything counts: caches, lazily made things.
    time(game);
    time(bare);
    Pairs pairs;
    bool bareFirst = true;
    for (auto _ : state) {
        double g = 0, b = 0;
        if (bareFirst) {
            b = time(bare);
            g = time(game);
        } else {
            g = time(game);
            b = time(bare);
        }
        bareFirst = !bareFirst;
        pairs.Add(g, b);
        state.SetIterationTime(g * batch / 1e6);
    }
    pairs.Report(state, "", "us");
}

}  // namespace bench
