// Plays many devices at once against a Floemark server on this machine, through the
// game's own REST client (Parse::Request, Parse::GetVersion) and HTTP client, and checks
// afterwards that the server kept each device's last acknowledged save.
//
//   bench_server_load [--config FILE] [--devices M] [--saves N] [--seconds S] [--workers W]
//                     [--midway COMMAND]
//
// Each device asks for the version, looks itself up, creates its record, saves it N times
// (a level and some coins more each time, as missions would) and opens both boards. The
// run is bounded: M x (N + 5) requests at most, none started after S seconds. --midway runs
// COMMAND (such as "scripts/backend stop-instance 2") once half the requests are answered.
// The server must be on a loopback address; the configuration defaults to
// $FLOEMARK_TEST_CONFIG (scripts/backend start writes it).
//
// Printed: requests per second, p50 and p99 latency, errors, then the check: server
// records per device and saves the server acknowledged but no longer holds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/CurlHttp.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "game/backend/Parse.h"

using floemark::Parse;
using floemark::PlayerRecord;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    std::string config;
    int devices = 200;
    int saves = 20;
    double seconds = 300;
    unsigned workers = 32;
    std::string midway;
};

bool OnLoopback(const std::string& url) {
    for (const char* p : {"http://127.", "http://localhost:", "http://localhost/", "http://[::1]"})
        if (url.rfind(p, 0) == 0) return true;
    return false;
}

// One device's way through the game's exchanges.
struct LoadDevice {
    enum class Step { Version, LookUp, Create, Save, BoardNormal, BoardEndless, Done };
    Step step = Step::Version;
    PlayerRecord record;
    int savesLeft = 0;
    std::optional<std::string> acknowledged;  // the text of the last save the server confirmed
    int acknowledgedLevel = 0;
    engine::Task<std::string> pending;
    Clock::time_point sent;
};

std::string Stamp(int n) {
    char text[32];
    std::snprintf(text, sizeof text, "03/%02d/2024 %02d:%02d:%02d", 1 + n / 86400 % 28, n / 3600 % 24, n / 60 % 60,
                  n % 60);
    return text;
}

bool Acknowledged(const std::string& answer) {
    return answer.find("\"updatedAt\"") != std::string::npos && answer.find("\"code\"") == std::string::npos;
}

void Usage() {
    std::puts(
        "usage: bench_server_load [--config FILE] [--devices M] [--saves N] [--seconds S] [--workers W] "
        "[--midway COMMAND]");
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const char* c = std::getenv("FLOEMARK_TEST_CONFIG")) o.config = c;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bench_server_load: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--config") o.config = value();
        else if (a == "--devices") o.devices = std::max(1, std::atoi(value().c_str()));
        else if (a == "--saves") o.saves = std::max(0, std::atoi(value().c_str()));
        else if (a == "--seconds") o.seconds = std::max(1.0, std::atof(value().c_str()));
        else if (a == "--workers") o.workers = static_cast<unsigned>(std::clamp(std::atoi(value().c_str()), 1, 256));
        else if (a == "--midway") o.midway = value();
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    engine::GameConfig config = engine::GameConfig::Load(o.config);
    if (!config.hasServer()) {
        std::fprintf(stderr, "bench_server_load: no server in '%s' (scripts/backend start)\n", o.config.c_str());
        return 2;
    }
    if (!OnLoopback(config.playersUrl) || !OnLoopback(config.statisticsUrl)) {
        std::fprintf(stderr, "bench_server_load: the server must be on this machine's loopback address\n");
        return 2;
    }
    engine::Platform::Provide(config);
    engine::Platform::Provide(std::make_unique<engine::CurlHttp>(o.workers));

    std::vector<LoadDevice> devices(static_cast<size_t>(o.devices));
    const std::string run = engine::Device::NewUuid().substr(0, 8);
    for (size_t i = 0; i < devices.size(); ++i) {
        PlayerRecord& p = devices[i].record;
        p.deviceId = "load " + run + " " + std::to_string(i) + " " + engine::Device::NewUuid();
        p.nickname = "Load " + std::to_string(i);
        p.level = 1;
        p.lang = "en";
        p.compareDate = Stamp(0);
        p.version = engine::Device::versionString();
        devices[i].savesLeft = o.saves;
    }

    std::vector<double> latencies;
    latencies.reserve(devices.size() * static_cast<size_t>(o.saves + 5));
    std::map<std::string, int> errors;
    const size_t planned = devices.size() * static_cast<size_t>(o.saves + 5);
    std::thread midway;
    const Clock::time_point began = Clock::now();
    const Clock::time_point deadline =
        began + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));

    // Starts the device's request for its current step.
    auto issue = [&](LoadDevice& d) {
        // A failed connection would silence the client for the rest of the scene; each
        // exchange here stands for a device whose scene goes on.
        Parse::isInternetAvailable = true;
        d.sent = Clock::now();
        switch (d.step) {
            case LoadDevice::Step::Version: d.pending = Parse::GetVersion(); break;
            case LoadDevice::Step::LookUp:
                d.pending = Parse::Request::Get("?where={\"deviceId\":\"" + d.record.deviceId + "\"}");
                break;
            case LoadDevice::Step::Create: {
                PlayerRecord fresh = d.record;
                fresh.objectId.clear();
                d.pending = Parse::Request::Send(fresh);
                break;
            }
            case LoadDevice::Step::Save: {
                PlayerRecord& p = d.record;
                const int n = o.saves - d.savesLeft + 1;
                p.level = 1 + n;
                p.money += 10;
                p.moneyTotal += 10;
                p.compareDate = Stamp(n);
                d.pending = Parse::Request::Update(p, p.objectId);
                break;
            }
            case LoadDevice::Step::BoardNormal:
                d.pending = Parse::Request::Get("?keys=nickname,level&order=-level&limit=1000");
                break;
            case LoadDevice::Step::BoardEndless:
                d.pending = Parse::Request::Get("?keys=nickname,levelendless&order=-levelendless&limit=1000");
                break;
            case LoadDevice::Step::Done: break;
        }
    };
    auto fail = [&](const char* what, const std::string& answer) {
        std::string kind = what;
        kind += answer == "[]" ? ": no answer" : ": " + answer.substr(0, 80);
        ++errors[kind];
    };
    // Takes the answer of the device's current step and moves it on.
    auto answered = [&](LoadDevice& d) {
        const std::string& a = d.pending.Result();
        switch (d.step) {
            case LoadDevice::Step::Version:
                if (a.find("\"version\"") == std::string::npos) fail("version", a);
                d.step = LoadDevice::Step::LookUp;
                break;
            case LoadDevice::Step::LookUp:
                if (a.rfind("{\"results\":[", 0) != 0) fail("look-up", a);
                d.step = LoadDevice::Step::Create;
                break;
            case LoadDevice::Step::Create: {
                PlayerRecord made;
                if (!Parse::IsEmptyAnswer(a) && engine::RecordJson::Read(a, made) && made.objectId.size() >= 5) {
                    d.record.objectId = made.objectId;
                    d.acknowledged = engine::RecordJson::Write(d.record);
                    d.acknowledgedLevel = d.record.level;
                } else {
                    fail("create", a);
                }
                d.step = LoadDevice::Step::Save;
                break;
            }
            case LoadDevice::Step::Save:
                if (Acknowledged(a)) {
                    d.acknowledged = engine::RecordJson::Write(d.record);
                    d.acknowledgedLevel = d.record.level;
                } else {
                    fail("save", a);
                }
                if (--d.savesLeft <= 0) d.step = LoadDevice::Step::BoardNormal;
                break;
            case LoadDevice::Step::BoardNormal:
            case LoadDevice::Step::BoardEndless:
                if (a.rfind("{\"results\":[", 0) != 0) fail("board", a);
                d.step =
                    d.step == LoadDevice::Step::BoardNormal ? LoadDevice::Step::BoardEndless : LoadDevice::Step::Done;
                break;
            case LoadDevice::Step::Done: break;
        }
        // A device without a server record makes it again at its next save, as the game does.
        if (d.step == LoadDevice::Step::Save && d.record.objectId.size() < 5) d.step = LoadDevice::Step::Create;
        if (d.step == LoadDevice::Step::Save && d.savesLeft <= 0) d.step = LoadDevice::Step::BoardNormal;
    };

    for (LoadDevice& d : devices) issue(d);
    size_t running = devices.size(), done = 0;
    bool timedOut = false;
    while (running > 0) {
        bool progressed = false;
        for (LoadDevice& d : devices) {
            if (d.step == LoadDevice::Step::Done || !d.pending.Ready()) continue;
            progressed = true;
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - d.sent).count());
            answered(d);
            if (++done == planned / 2 && !o.midway.empty()) {
                std::printf("midway (%zu of %zu requests answered): %s\n", done, planned, o.midway.c_str());
                std::fflush(stdout);
                midway = std::thread([cmd = o.midway] { (void)std::system(cmd.c_str()); });
            }
            if (d.step != LoadDevice::Step::Done && Clock::now() > deadline) {
                timedOut = true;
                d.step = LoadDevice::Step::Done;
            }
            if (d.step == LoadDevice::Step::Done) --running;
            else issue(d);
        }
        if (!progressed) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    if (midway.joinable()) midway.join();

    std::sort(latencies.begin(), latencies.end());
    auto quantile = [&](double q) {
        if (latencies.empty()) return 0.0;
        return latencies[std::min(latencies.size() - 1,
                                  static_cast<size_t>(q * static_cast<double>(latencies.size())))];
    };
    int errorCount = 0;
    for (auto& [kind, n] : errors) errorCount += n;
    std::printf("devices %zu, saves each %d, requests %zu in %.2f s%s\n", devices.size(), o.saves, latencies.size(),
                wall, timedOut ? " (stopped at the time limit)" : "");
    std::printf("requests/s %.0f, p50 %.1f ms, p99 %.1f ms, errors %d\n", static_cast<double>(latencies.size()) / wall,
                quantile(0.50), quantile(0.99), errorCount);
    for (auto& [kind, n] : errors) std::printf("  %5d x %s\n", n, kind.c_str());

    // The check: every device has exactly one record, equal to its last acknowledged save.
    engine::Platform::Provide(std::make_unique<engine::CurlHttp>(8));
    std::map<size_t, int> recordsPerDevice;
    int equal = 0, lost = 0, newer = 0, unreadable = 0;
    for (LoadDevice& d : devices) {
        Parse::isInternetAvailable = true;
        auto t = Parse::Request::Get("?where={\"deviceId\":\"" + d.record.deviceId + "\"}");
        engine::Platform::http().WaitIdle();
        auto j = nlohmann::json::parse(t.Result(), nullptr, false);
        if (!j.is_object() || !j.contains("results") || !j["results"].is_array()) {
            ++unreadable;
            continue;
        }
        const auto& results = j["results"];
        ++recordsPerDevice[results.size()];
        if (results.size() != 1 || !d.acknowledged) {
            if (d.acknowledged) ++lost;
            continue;
        }
        PlayerRecord server;
        engine::RecordJson::Read(results[0].dump(), server);
        if (engine::RecordJson::Write(server) == *d.acknowledged) ++equal;
        else if (server.level > d.acknowledgedLevel) ++newer;  // a later save stored, its answer lost
        else ++lost;
    }
    std::printf("records per device:");
    for (auto& [count, n] : recordsPerDevice) std::printf(" %zu record(s): %d devices;", count, n);
    std::printf(
        "\nserver record equals the last acknowledged save: %d of %zu; later unacknowledged save kept: %d; "
        "lost acknowledged saves: %d; unreadable look-ups: %d\n",
        equal, devices.size(), newer, lost, unreadable);
    const bool sound = lost == 0 && unreadable == 0 && recordsPerDevice.size() == 1 && recordsPerDevice.count(1) == 1;
    return sound ? 0 : 1;
}
