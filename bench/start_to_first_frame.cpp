// Process start to the first frame, and to the end of the process, side by side in one
// run: the game's window (`floemark --frames 1`) against a bare SDL2 + SDL2_ttf program
// opening the same window with the same fonts, and the headless driver (`floemark-sim`,
// one frame, then `state`) against a bare headless SDL program. Each iteration starts the
// two one after the other (the bare one first in even iterations, the game first in odd
// ones); the time runs from just before the process is made to the line each prints once
// its first frame is done, and on to the moment it has exited (start, one frame and
// quit). The window pair needs a display (run it under xvfb-run); without one it is
// skipped.
//
// Counters (see Ratios.h): ratio_min / ratio_med / ratio_max and game_ms / bare_ms for
// the first frame; exit_ratio_* and exit_game_ms / exit_bare_ms for the whole process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Ratios.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
    double firstLine = -1;  // milliseconds from the start to the first line it printed
    double exited = -1;     // and to its exit
};

// The timing of `argv` with `input` on its standard input; negative times when it failed.
Timing Time(std::vector<std::string> argv, const std::string& input = "") {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (int fd : {out[0], out[1], in[0], in[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    if (!input.empty() && !failed) {
        ssize_t ignored = write(in[1], input.data(), input.size());
        (void)ignored;
    }
    close(in[1]);
    auto since = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    Timing t;
    char c = 0;
    while (!failed && read(out[0], &c, 1) == 1)
        if (c == '\n') {
            t.firstLine = since();
            break;
        }
    while (!failed && read(out[0], &c, 1) == 1) {}
    close(out[0]);
    int status = 0;
    if (!failed) waitpid(pid, &status, 0);
    t.exited = since();
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return t;
}

// The game's profile folder for the whole run, removed when the program ends.
class DataDir {
public:
    DataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "floemark-bench-start-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& Data() {
    static const DataDir dir;
    return dir.path();
}

void Pair(benchmark::State& state, const std::vector<std::string>& game, const std::vector<std::string>& bare,
          const std::string& input) {
    if (Data().empty()) return state.SkipWithError("cannot make a data folder");
    bench::Pairs first, whole;
    bool bareFirst = true;
    for (auto _ : state) {
        Timing b, g;
        if (bareFirst) {
            b = Time(bare);
            g = Time(game, input);
        } else {
            g = Time(game, input);
            b = Time(bare);
        }
        bareFirst = !bareFirst;
        if (b.firstLine < 0 || g.firstLine < 0) {
            state.SkipWithError(b.firstLine < 0 ? "the bare program did not show a frame"
                                                : "the game did not show a frame");
            return;
        }
        first.Add(g.firstLine, b.firstLine);
        whole.Add(g.exited, b.exited);
        state.SetIterationTime(g.firstLine / 1000);
    }
    first.Report(state, "", "ms");
    whole.Report(state, "exit_", "ms");
}

void BM_WindowStartToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Pair(state, {FLOEMARK_WINDOW, "--data-dir", Data(), "--frames", "1"}, {BARE_SDL, "--screen", "540x960"}, "");
}
BENCHMARK(BM_WindowStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    Pair(state, {FLOEMARK_SIM, "--data-dir", Data(), "--frames", "1", "-"},
         {BARE_SDL, "--headless", "--screen", "540x960"}, "state\n");
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
