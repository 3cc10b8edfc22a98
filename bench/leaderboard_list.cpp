// The frame cost of an open leaderboard window in the game's own scene, headless at
// 540 x 960, drawn every frame while the list scrolls: 1000 entries (the most a board
// holds) with the scroll view switching off what lies outside it, the same 1000 with
// everything left on, and, as the baseline of the same run, a board of the 10 entries
// that fit in the window.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Ratios.h"
#include "app/host/GameHost.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/profile/Global.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/WindowsSystem.h"

using namespace floemark;

namespace {

// The software renderer makes and frees large scratch pictures every frame; whether the
// allocator hands those pages back to the system depends on what ran before, which made
// the benchmarks' order matter more than the list. Kept in the process, every run pays
// the same.
const bool kKeepScratchMemory = [] {
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_MMAP_THRESHOLD, 512 << 20);
    return true;
}();

std::string Players(int count) {
    std::string answer = R"({"results":[)";
    for (int i = 0; i < count; ++i)
        answer +=
            std::string(i ? "," : "") + R"({"objectId":"id)" + std::to_string(i) +
            R"(","createdAt":"2026-12-23T14:28:30.469Z","updatedAt":"2026-12-23T14:28:30.469Z","nickname":"Pilot )" +
            std::to_string(i) + R"(","level":)" + std::to_string(5000 - i) + "}";
    return answer + "]}";
}

class OpenBoard {
public:
    explicit OpenBoard(int entries, bool cull) : dir_(Folder()), host_(Options(dir_)) {
        Frames(2);
        Leaderboard& board = *Leaderboard::Instance;
        board.windowNormal->WindowChangeState();
        Frames(60);
        Leaderboard::AddResultsToList(Players(entries), board.LeaderboardNormal);
        board.InstantiateButtons(board.LeaderboardNormal, true);
        scroll_ = board.LeaderboardNormal.Content->parent()->gameObject().GetComponent<engine::ScrollRect>();
        scroll_->cull = cull;
        // Past the start's own work (the doors, the first pictures), drawn as the runs are.
        for (int i = 0; i < 300; ++i) ScrolledFrame();
    }
    ~OpenBoard() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // The board filled again with `entries` players and built, the scroll view culling
    // or not, at its top.
    void Refill(int entries, bool cull) {
        Leaderboard& board = *Leaderboard::Instance;
        Leaderboard::AddResultsToList(Players(entries), board.LeaderboardNormal);
        board.InstantiateButtons(board.LeaderboardNormal, true);
        scroll_->cull = cull;
        scroll_->SetScrollPosition(0);
        for (int i = 0; i < 60; ++i) {
            // Not culling, the view leaves every entry as it is: all of them on.
            if (!cull)
                for (engine::Transform* t : board.LeaderboardNormal.Content->children())
                    t->gameObject().SetActive(true);
            ScrolledFrame();
        }
    }
    // One frame of a list that moves by two units, drawn.
    void ScrolledFrame() {
        float next = scroll_->scrollPosition() + 2;
        scroll_->SetScrollPosition(next > scroll_->maxScrollPosition() - 1 ? 0 : next);
        host_.Frame(engine::Engine::kHeadlessFrame);
        host_.renderer()->Render(host_.scene());
    }

private:
    static std::filesystem::path Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "floemark-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) return pattern;
        return std::filesystem::temp_directory_path();
    }
    static HostOptions Options(const std::filesystem::path& dir) {
        HostOptions o;
        o.headless = true;
        o.dataDir = dir.string();
        o.hasSeed = true;
        o.seed = 3;
        return o;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_.Frame(engine::Engine::kHeadlessFrame);
    }
    std::filesystem::path dir_;
    GameHost host_;
    engine::ScrollRect* scroll_ = nullptr;
};

void BM_EmptyBoard(benchmark::State& state) {
    OpenBoard board(0, true);
    for (auto _ : state) board.ScrolledFrame();
}
BENCHMARK(BM_EmptyBoard)->Unit(benchmark::kMillisecond);

void BM_BoardOfTenEntries(benchmark::State& state) {
    OpenBoard board(10, true);
    for (auto _ : state) board.ScrolledFrame();
}
BENCHMARK(BM_BoardOfTenEntries)->Unit(benchmark::kMillisecond);

void BM_BoardOfThousandEntries(benchmark::State& state) {
    OpenBoard board(1000, true);
    for (auto _ : state) board.ScrolledFrame();
}
BENCHMARK(BM_BoardOfThousandEntries)->Unit(benchmark::kMillisecond);

void BM_BoardOfThousandEntriesAllOn(benchmark::State& state) {
    OpenBoard board(1000, false);
    for (auto _ : state) board.ScrolledFrame();
}
BENCHMARK(BM_BoardOfThousandEntriesAllOn)->Unit(benchmark::kMillisecond);

// The three in turns on one board (Ratios.h): 60 scrolled frames of a thousand culled, of
// a thousand all on and of ten, rebuilt in between, the order turning from turn to turn.
void BM_BoardPairs(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    OpenBoard board(10, true);
    auto time = [&](int entries, bool cull) {
        board.Refill(entries, cull);
        const auto t0 = Clock::now();
        for (int i = 0; i < 60; ++i) board.ScrolledFrame();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / 60;
    };
    bench::Pairs culled, allOn;
    int turn = 0;
    for (auto _ : state) {
        double thousand = 0, everything = 0, ten = 0;
        switch (turn++ % 3) {
            case 0: thousand = time(1000, true), everything = time(1000, false), ten = time(10, true); break;
            case 1: ten = time(10, true), thousand = time(1000, true), everything = time(1000, false); break;
            default: everything = time(1000, false), ten = time(10, true), thousand = time(1000, true); break;
        }
        culled.Add(thousand, ten);
        allOn.Add(everything, ten);
        state.SetIterationTime(thousand / 1000);
    }
    culled.Report(state, "", "ms");
    allOn.Report(state, "all_on_", "ms");
}
BENCHMARK(BM_BoardPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

BENCHMARK_MAIN();
