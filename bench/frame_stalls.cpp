// Frame stalls in a heavy flight: the game's own scene, headless, drawn every frame with
// the software renderer, a returning player's flight at level 400 for 60 s of game time
// during which a leaderboard of 1000 entries is opened and closed again, a planet is made
// (and another whenever the game makes one), asteroid waves come as the game sends them,
// and the music moves on to another track. Every frame's work (the frame and its drawing)
// is timed.
//
// Counters: p50_ms, p95_ms, p99_ms, max_ms over all frames; event_max_ms, the longest frame
// within half a second after any of those events; and max_over_p50 and event_over_p50,
// the goals' ratios (every frame within 2 x p50). The board is watched longer, until it
// has drawn all it will draw: from its opening until half a second after every entry is
// made and its list shows; board_max_ms is its longest frame (the goal: under 16.7 ms),
// board_frames how long that took, board_mb the memory in use it added by then.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "HeavyFlight.h"
#include "app/host/FrameStats.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/Audio.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/WindowsSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Players(int count) {
    std::string answer = R"({"results":[)";
    for (int i = 0; i < count; ++i)
        answer +=
            std::string(i ? "," : "") + R"({"objectId":"id)" + std::to_string(i) +
            R"(","createdAt":"2026-12-23T14:28:30.469Z","updatedAt":"2026-12-23T14:28:30.469Z","nickname":"Pilot )" +
            std::to_string(i) + R"(","level":)" + std::to_string(5000 - i) + "}";
    return answer + "]}";
}

// Memory the program has taken from the allocator, in MB.
double HeapMb() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

// Entries of the normal board made so far, and whether its list shows.
size_t BoardEntries(const floemark::Leaderboard& board) {
    size_t n = 0;
    for (engine::Transform* t : board.LeaderboardNormal.Content->children())
        if (!t->gameObject().IsPendingDestroy() && t->gameObject().GetComponent<floemark::LeaderboardButton>()) ++n;
    return n;
}
bool BoardShows(const floemark::Leaderboard& board) {
    return board.LeaderboardNormal.Content->parent()->gameObject().activeInHierarchy();
}

size_t Planets(engine::Scene& scene) {
    size_t n = 0;
    scene.ForEachWithTag("Planet", [&](engine::GameObject&) { ++n; });
    return n;
}

void BM_HeavyFlightStalls(benchmark::State& state) {
    constexpr int kFrames = 60 * 60;
    constexpr int kAfter = 30;  // frames after an event that count as its own
    std::vector<double> work, eventWork, boardWork;
    double boardMb = 0;
    int boardFrames = 0;
    for (auto _ : state) {
        HeavyFlight flight(5 * 60);
        floemark::GameHost& host = flight.host();
        engine::Scene& scene = host.scene();
        Manager& m = *Manager::Instance;
        const std::string answer = Players(1000);
        std::vector<int> events;
        size_t planets = Planets(scene);
        bool waveShown = false;
        double total = 0;
        double heapBefore = 0;
        int boardDrawn = -1;  // the frame from which the whole board was made and shown
        for (int f = 0; f < kFrames; ++f) {
            const auto t0 = Clock::now();
            if (f == 600) {  // a board opens and is filled with a thousand players
                heapBefore = HeapMb();
                floemark::Leaderboard& board = *floemark::Leaderboard::Instance;
                board.windowNormal->WindowChangeState();
                floemark::Leaderboard::AddResultsToList(answer, board.LeaderboardNormal);
                board.InstantiateButtons(board.LeaderboardNormal, true);
                events.push_back(f);
            }
            if (f == 900) {  // and closes
                floemark::Leaderboard::Instance->windowNormal->WindowChangeState();
                events.push_back(f);
            }
            if (f == 1500) m.StartRoutine(m.InstantiatePlanetsRoutine());  // a planet now
            if (f == 2100 && floemark::AudioSoundtrack::Instance) {        // the next track
                floemark::AudioSoundtrack::Instance->PlaySoundtrackIntro();
                events.push_back(f);
            }
            flight.Frames(1);
            host.renderer()->Render(scene);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            work.push_back(ms);
            if (f >= 600 && f < 900 && (boardDrawn < 0 || f < boardDrawn + kAfter)) {
                const floemark::Leaderboard& board = *floemark::Leaderboard::Instance;
                boardWork.push_back(ms);
                if (boardDrawn < 0 && BoardEntries(board) >= 1000 && BoardShows(board)) boardDrawn = f;
                if (boardDrawn >= 0 && f == boardDrawn + kAfter - 1) {
                    boardMb = HeapMb() - heapBefore;
                    boardFrames = f - 600 + 1;
                }
            }
            total += ms;
            const size_t now = Planets(scene);
            if (now > planets) events.push_back(f);
            planets = now;
            const bool wave = m.obj_warningAsteroidWave && m.obj_warningAsteroidWave->activeInHierarchy();
            if (wave && !waveShown) events.push_back(f);
            waveShown = wave;
        }
        if (std::getenv("FLOEMARK_STALLS_TRACE")) {
            for (int e : events) std::fprintf(stderr, "event at frame %d\n", e);
            for (int f = 0; f < kFrames; ++f)
                if (work[static_cast<size_t>(f)] > 10)
                    std::fprintf(stderr, "frame %d: %.2f ms\n", f, work[static_cast<size_t>(f)]);
        }
        if (boardFrames == 0) {
            // Closed again before all of it was made and shown: its frames say nothing.
            state.SkipWithError("the board was not all made and shown before it closed");
            return;
        }
        for (int e : events)
            for (int f = e; f < std::min(kFrames, e + kAfter); ++f) eventWork.push_back(work[static_cast<size_t>(f)]);
        state.SetIterationTime(total / 1000 / kFrames);
        state.counters["events"] = static_cast<double>(events.size());
    }
    const auto all = floemark::FrameStats::Summarise(work);
    const auto during = floemark::FrameStats::Summarise(eventWork);
    state.counters["p50_ms"] = all.p50;
    state.counters["p95_ms"] = all.p95;
    state.counters["p99_ms"] = all.p99;
    state.counters["max_ms"] = all.max;
    state.counters["event_max_ms"] = during.max;
    state.counters["max_over_p50"] = all.max / all.p50;
    state.counters["p99_over_p50"] = all.p99 / all.p50;
    state.counters["event_over_p50"] = during.max / all.p50;
    state.counters["board_max_ms"] = floemark::FrameStats::Summarise(boardWork).max;
    state.counters["board_frames"] = boardFrames;
    state.counters["board_mb"] = boardMb;
}
BENCHMARK(BM_HeavyFlightStalls)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
