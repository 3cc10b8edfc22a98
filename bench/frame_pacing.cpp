// The window's frame pacing against a bare SDL loop paced the same way, side by side in
// one run: the game's window (`floemark --frames N --frame-stats FILE`, the menu after
// its start) and `bare_loop` (built beside it in bench/bare/, the same window drawing a
// few rectangles), one after the other, the order swapped from pair to pair. Each run's
// present-to-present intervals, past its first second, give p99 / p50; a pair's ratio is
// the game's p99 / p50 over the bare loop's (the goal: 1.1 at most). Needs a display
// (run it under xvfb-run); without one it is skipped.
//
// Counters (see Ratios.h): ratio_min / ratio_med / ratio_max of those; game_us / bare_us
// are the median p99 / p50 of each side (not microseconds: the counters' one unit);
// game_p50_ms, bare_p50_ms, game_p99_ms, bare_p99_ms the medians of the runs'.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Ratios.h"
#include "app/host/FrameStats.h"

extern char** environ;

namespace {

constexpr int kFrames = 600;  // ten seconds a run
constexpr int kSkipped = 60;  // the first second: the start's own work

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "floemark-bench-pacing-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

bool Run(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (!failed) waitpid(pid, &status, 0);
    return !failed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The intervals of a frame-stats file, past the skipped ones.
std::vector<double> Intervals(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // the header
    std::vector<double> out;
    int frame = 0;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string n, work, interval;
        std::getline(fields, n, ',');
        std::getline(fields, work, ',');
        std::getline(fields, interval, ',');
        if (++frame > kSkipped) out.push_back(std::atof(interval.c_str()));
    }
    return out;
}

void BM_WindowFramePacing(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return state.SkipWithError("no display: run under xvfb-run");
    TempDir dir;
    if (dir.path().empty()) return state.SkipWithError("cannot make a folder");
    const std::string frames = std::to_string(kFrames);
    const auto gameStats = dir.path() / "game.csv", bareStats = dir.path() / "bare.csv";
    bench::Pairs spread;
    std::vector<double> gameP50, bareP50, gameP99, bareP99;
    bool bareFirst = true;
    for (auto _ : state) {
        auto bare = [&] {
            return Run({BARE_LOOP, "--screen", "540x960", "--frames", frames, "--frame-stats", bareStats});
        };
        auto game = [&] {
            return Run({FLOEMARK_WINDOW, "--data-dir", (dir.path() / "data").string(), "--frames", frames,
                        "--frame-stats", gameStats});
        };
        const bool ran = bareFirst ? bare() && game() : game() && bare();
        bareFirst = !bareFirst;
        if (!ran) return state.SkipWithError("a program failed");
        const auto g = floemark::FrameStats::Summarise(Intervals(gameStats));
        const auto b = floemark::FrameStats::Summarise(Intervals(bareStats));
        if (g.p50 <= 0 || b.p50 <= 0) return state.SkipWithError("no intervals");
        spread.Add(g.p99 / g.p50, b.p99 / b.p50);
        gameP50.push_back(g.p50);
        bareP50.push_back(b.p50);
        gameP99.push_back(g.p99);
        bareP99.push_back(b.p99);
        state.SetIterationTime(g.p99 / 1000);
    }
    spread.Report(state, "", "us");
    state.counters["game_p50_ms"] = bench::Median(gameP50);
    state.counters["bare_p50_ms"] = bench::Median(bareP50);
    state.counters["game_p99_ms"] = bench::Median(gameP99);
    state.counters["bare_p99_ms"] = bench::Median(bareP99);
}
BENCHMARK(BM_WindowFramePacing)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
