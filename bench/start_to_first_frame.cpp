// Process start to the first frame, side by side in one run: the game's window
// (`floemark --frames 1`) against a bare SDL2 + SDL2_ttf program opening the same window
// with the same fonts, and the headless driver (`floemark-sim`, one frame, then `state`)
// against a bare headless SDL program. Each iteration starts the bare program and then
// the real one; the time runs from just before the process is made to the line each
// prints once its first frame is done. The window pair needs a display (run it under
// xvfb-run); without one it is skipped.
//
// Counters: game_ms and bare_ms (means), ratio (game ÷ bare).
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

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the start of `argv` to its first line on standard output (with
// `input` on its standard input); negative when it failed.
double MsToFirstLine(std::vector<std::string> argv, const std::string& input = "") {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return -1;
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
    double ms = -1;
    char c = 0;
    while (!failed && read(out[0], &c, 1) == 1)
        if (c == '\n') {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    // The rest of the output and the way out are not timed.
    while (!failed && read(out[0], &c, 1) == 1) {}
    close(out[0]);
    int status = 0;
    if (!failed) waitpid(pid, &status, 0);
    return !failed && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

std::string DataDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "floemark-bench-start-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
    }();
    return dir;
}

void Pair(benchmark::State& state, const std::vector<std::string>& game, const std::vector<std::string>& bare,
          const std::string& input) {
    double gameMs = 0, bareMs = 0;
    for (auto _ : state) {
        const double b = MsToFirstLine(bare);
        const double g = MsToFirstLine(game, input);
        if (b < 0 || g < 0) {
            state.SkipWithError(b < 0 ? "the bare program did not show a frame" : "the game did not show a frame");
            return;
        }
        bareMs += b;
        gameMs += g;
        state.SetIterationTime(g / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_ms"] = gameMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["ratio"] = gameMs / bareMs;
}

void BM_WindowStartToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Pair(state, {FLOEMARK_WINDOW, "--data-dir", DataDir(), "--frames", "1"}, {BARE_SDL, "--screen", "540x960"}, "");
}
BENCHMARK(BM_WindowStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    Pair(state, {FLOEMARK_SIM, "--data-dir", DataDir(), "--frames", "1", "-"},
         {BARE_SDL, "--headless", "--screen", "540x960"}, "state\n");
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
