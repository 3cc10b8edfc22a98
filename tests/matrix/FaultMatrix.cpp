// The fault matrix: every fault of the fault proxy at each exchange of the game with the
// local Parse Server (the version check, the profile's look-up at the start, the save
// after a mission, a board's list, the first run's look-up and creation), each cell on a
// device of its own followed by a clean start. Run by hand against scripts/backend:
//
//     FLOEMARK_TEST_CONFIG=build/backend/floemark.json build/release/bin/fault_matrix [FILTER]
//
// One line per cell: the start's time to the menu (seconds of game time, the start in
// real time as on a phone; the first run in driven frames), whether the progress was
// kept, the server records of the device after the clean start, the coin counters, and
// what went wrong. It exits 1 when a cell went wrong. FILTER, when given, runs only the
// cells whose stage or fault name holds it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/Autopilot.h"
#include "engine/core/Console.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/TempDir.h"
#include "game/profile/Global.h"
#include "game/ui/Leaderboard.h"
#include "support/FaultProxy.h"
#include "support/FirstRunPlayer.h"
#include "support/JourneyDevice.h"
#include "support/LocalServer.h"

namespace {

using testing_support::FaultProxy;
using Fault = FaultProxy::Fault;

enum class Stage { Version, Fetch, Save, Board, FirstRun };
const char* StageName(Stage s) {
    static const char* kNames[] = {"version check", "profile fetch", "save after a mission", "board", "first run"};
    return kNames[static_cast<int>(s)];
}
// The first line of the requests a stage's fault goes to.
const char* StageRequests(Stage s) {
    switch (s) {
        case Stage::Version: return "GET /parse/classes/Statistics";
        case Stage::Fetch: return "GET /parse/classes/Player?where=";
        case Stage::Save: return "PUT /parse/classes/Player/";
        case Stage::Board: return "GET /parse/classes/Player?keys=";
        case Stage::FirstRun: return " /parse/classes/Player";
    }
    return "";
}

std::string Through(const engine::GameConfig& server, const FaultProxy& proxy, const std::filesystem::path& file) {
    auto through = [&](std::string url) {
        const auto host = url.find("127.0.0.1:") + 10;
        return url.substr(0, host) + std::to_string(proxy.port()) + url.substr(url.find('/', host));
    };
    nlohmann::json j = {{"playersUrl", through(server.playersUrl)},
                        {"statisticsUrl", through(server.statisticsUrl)},
                        {"statisticsId", server.statisticsId},
                        {"applicationId", server.applicationId},
                        {"restKey", server.restKey}};
    std::ofstream(file) << j.dump();
    return file.string();
}

struct Cell {
    Stage stage = Stage::Version;
    Fault fault = Fault::None;
    double toMenu = -1;  // seconds
    bool menu = false, kept = false, counters = false;
    size_t records = 0;
    int spoiled = 0;  // requests that met the fault
    std::string trouble;
    bool ok() const { return menu && kept && counters && records == 1 && trouble.empty(); }
};

class Device : public testing_support::JourneyDevice {
public:
    Device() : JourneyDevice("Matrix") {}
};

double Time(Device& d) { return d.State().value("time", -1.0); }

void Run(Cell& c, const engine::GameConfig& server, const std::string& config, FaultProxy& proxy,
         const std::string& stranger) {
    Device d;
    const auto spoil = [&] {
        if (c.fault == Fault::OtherDevice) proxy.AnswerFor(stranger);
        proxy.SpoilOnly(c.fault, StageRequests(c.stage));
    };
    int level = 0;
    if (c.stage == Stage::FirstRun) {
        proxy.Spoil(Fault::None);
        spoil();
        d.Start(config);
        using P = testing_support::FirstRunPlayer;
        const std::string script = std::string(P::kToPolicy) + std::string(P::kToName) + P::GiveName(d.Nickname()) +
                                   std::string(P::kToLesson) + std::string(P::kLesson) + std::string(P::kAsteroidRun) +
                                   std::string(P::kFuelRunToMenu);
        const std::string failed = d.Play(script);
        c.menu = failed.empty();
        if (!c.menu) c.trouble = failed;
        c.toMenu = Time(d);
        level = 1;
    } else {
        // A returning player whose record the server has.
        proxy.Spoil(Fault::None);
        d.Start(config, d.Profile(12, 340));
        if (const std::string failed = d.Play("wait menu 30\nframes 30\n"); !failed.empty()) {
            c.trouble = "setting up: " + failed;
            return;
        }
        level = d.player().level;
        if (c.stage != Stage::Save) spoil();
        d.Start(config, {}, floemark::SimDriver::Network::Realtime);
        const std::string failed = d.Play("wait menu 30\n");
        c.menu = failed.empty();
        c.toMenu = Time(d);
        if (!c.menu) c.trouble = failed;
        d.SetNetwork(floemark::SimDriver::Network::Wait);
        if (c.menu && d.player().level != level) c.trouble = "the start lost the stored level";
        if (c.menu && c.stage == Stage::Board) {
            if (const std::string f = d.Play("tap ButtonLeaderboard\nseconds 2\n"); !f.empty())
                c.trouble = "board: " + f;
        }
        if (c.menu && c.stage == Stage::Save) {
            spoil();
            const floemark::AutopilotReport r = d.Bot(1);
            if (!r.stuck.empty()) c.trouble = "mission: " + r.Json().dump();
            level = d.player().level;
        }
    }
    // A clean start settles both copies.
    proxy.Spoil(Fault::None);
    d.Start(config);
    if (const std::string failed = d.Play("wait menu 30\nframes 30\n"); !failed.empty()) {
        c.trouble += (c.trouble.empty() ? "" : "; ") + std::string("clean start: ") + failed;
        return;
    }
    engine::Platform::http().WaitIdle();
    const floemark::Global::Player& p = d.player();
    c.kept = p.level >= level && p.nickname == d.Nickname();
    c.counters = p.money == p.moneyTotal - p.moneySpent && !p.isBanned;
    c.records = testing_support::ServerRecordsOf(server, d.DeviceId()).size();
    // Once more: a device-only record gets its server copy at a save.
    if (c.records == 0) {
        d.Play("frames 120\n");
        engine::Platform::http().WaitIdle();
        c.records = testing_support::ServerRecordsOf(server, d.DeviceId()).size();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string serverConfig = testing_support::ServerConfigPath();
    if (serverConfig.empty()) {
        std::fprintf(stderr, "fault_matrix: FLOEMARK_TEST_CONFIG names no server: scripts/backend start first\n");
        return 2;
    }
    const std::string filter = argc > 1 ? argv[1] : "";
    engine::Console::SetQuiet(true);
    const engine::GameConfig server = engine::GameConfig::Load(serverConfig);
    FaultProxy proxy(std::stoi(server.playersUrl.substr(server.playersUrl.find("127.0.0.1:") + 10)));
    platform_test::TempDir configs;
    const std::string config = Through(server, proxy, configs / "through-proxy.json");

    // Another player's record, for the answers meant for another device.
    std::string stranger;
    {
        Device other;
        other.Start(config, testing_support::DeviceProfile("Stranger", 40, 9000));
        other.Play("wait menu 30\nframes 60\n");
        engine::Platform::http().WaitIdle();
        stranger = other.DeviceId();
    }

    std::vector<Fault> faults(std::begin(FaultProxy::kEveryFault), std::end(FaultProxy::kEveryFault));
    faults.push_back(Fault::OtherDevice);
    std::vector<Cell> cells;
    for (Stage stage : {Stage::Version, Stage::Fetch, Stage::Save, Stage::Board, Stage::FirstRun})
        for (Fault fault : faults) {
            const std::string name = std::string(StageName(stage)) + " " + FaultProxy::Name(fault);
            if (!filter.empty() && name.find(filter) == std::string::npos) continue;
            // Another device's answer goes to look-ups by device only.
            if (fault == Fault::OtherDevice &&
                (stage == Stage::Version || stage == Stage::Save || stage == Stage::Board))
                continue;
            Cell cell;
            cell.stage = stage;
            cell.fault = fault;
            cells.push_back(cell);
        }

    std::printf("%-22s %-20s %7s %8s %6s %5s %8s %8s  %s\n", "stage", "fault", "spoiled", "to menu", "menu", "kept",
                "records", "counters", "trouble");
    int bad = 0;
    double longest = 0;
    for (Cell& c : cells) {
        const auto began = std::chrono::steady_clock::now();
        const int before = proxy.spoiled();
        Run(c, server, config, proxy, stranger);
        c.spoiled = proxy.spoiled() - before;
        if (c.spoiled == 0) c.trouble += (c.trouble.empty() ? "" : "; ") + std::string("the fault was never met");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (c.stage != Stage::FirstRun) longest = std::max(longest, c.toMenu);
        bad += !c.ok();
        std::printf("%-22s %-20s %7d %7.1fs %6s %5s %8zu %8s  %s (%.0f s)\n", StageName(c.stage),
                    FaultProxy::Name(c.fault), c.spoiled, c.toMenu, c.menu ? "yes" : "NO", c.kept ? "yes" : "NO",
                    c.records, c.counters ? "right" : "WRONG", c.trouble.c_str(), wall);
        std::fflush(stdout);
    }
    std::printf(
        "%zu cells, %zu reached the menu with progress kept, one record and right counters; longest start "
        "%.1f s; %d went wrong\n",
        cells.size(), cells.size() - static_cast<size_t>(bad), longest, bad);
    return bad ? 1 : 0;
}
