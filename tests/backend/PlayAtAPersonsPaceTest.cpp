// Real play at a person's pace is never refused: the autopilot plays the game as a player
// does (adverts, boosters, ships, missions and endless runs) on a device that played
// offline up to level 18, and every save its device sends is replayed, with the true
// spacing of the game's clock, on a server that lets records grow no faster than a
// person plays (playSpeed 1). The replay sets the server's clock for the record: before
// each save, when the server first saw the record is set back (with the master key) by
// the game time since its creation, as if that much time had passed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/CurlHttp.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "game/progression/Ships.h"
#include "support/JourneyDevice.h"
#include "support/LocalServer.h"
#include "support/PacedServer.h"

namespace {

using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;
using Json = nlohmann::json;

// The game's own HTTP client, noting every request with the game time it was sent at.
class RecordingHttp final : public engine::Http {
public:
    struct Sent {
        double at;  // game seconds
        HttpRequest request;
    };

    engine::Task<HttpResponse> Send(HttpRequest request) override {
        {
            std::lock_guard lock(mu_);
            sent_.push_back({engine::Time::timeAsDouble(), request});
        }
        return inner_.Send(std::move(request));
    }
    void SetTimeout(std::chrono::milliseconds limit) override { inner_.SetTimeout(limit); }
    void WaitIdle() override { inner_.WaitIdle(); }
    std::vector<Sent> sent() {
        std::lock_guard lock(mu_);
        return sent_;
    }

private:
    engine::CurlHttp inner_;
    std::mutex mu_;
    std::vector<Sent> sent_;
};

std::string IsoTime(std::chrono::system_clock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    const std::time_t s = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&s, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    return text;
}

TEST(PlayAtAPersonsPace, TheAutopilotsSavesWithTheirTrueSpacingAreNeverRefused) {
    const std::string configPath = testing_support::ServerConfigPath();
    if (configPath.empty()) GTEST_SKIP() << "no local server: scripts/backend start, FLOEMARK_TEST_CONFIG";
    if (testing_support::MasterKey().empty()) GTEST_SKIP() << "no master key beside the configuration";
    testing_support::PacedServer paced;
    if (!paced.why().empty()) GTEST_SKIP() << paced.why();

    struct Play {
        const char* what;
        int level, coins, runs;
        bool buysAShip;
    };
    // Offline play up to level 18: adverts, boosters, missions and endless runs; and up to
    // two levels before the first ship on sale, with the coins for it (and for the boosters
    // the autopilot buys on the way there), whose Speed then makes the missions shorter.
    const int beforeShip = floemark::kShipLevels[0] - 2;
    for (const Play play :
         {Play{"from level 18", 18, 5000, 8, false},
          Play{"from two levels before the first ship", beforeShip, floemark::kShipCosts[0] + 15000, 10, true}}) {
        SCOPED_TRACE(play.what);
        // The play, on the local server, its requests noted.
        testing_support::JourneyDevice device("Paced Pilot");
        device.Start(configPath, device.Profile(play.level, play.coins));
        auto recording = std::make_unique<RecordingHttp>();
        RecordingHttp& http = *recording;
        engine::Platform::Provide(std::move(recording));
        const floemark::AutopilotReport report = device.Bot(play.runs);
        engine::Platform::http().WaitIdle();
        ASSERT_TRUE(report.stuck.empty()) << report.Json().dump();
        if (play.buysAShip) {
            ASSERT_GE(report.shipsBought, 1) << report.Json().dump();
        }
        ASSERT_GE(report.endless, 1) << report.Json().dump();

        const std::string players = engine::Platform::config().playersUrl;
        std::vector<RecordingHttp::Sent> saves;
        std::optional<RecordingHttp::Sent> creation;
        for (const RecordingHttp::Sent& s : http.sent()) {
            if (!s.request.body || s.request.url.rfind(players, 0) != 0) continue;
            if (s.request.method == HttpMethod::Post && !creation) creation = s;
            else if (s.request.method == HttpMethod::Put && creation) saves.push_back(s);
        }
        ASSERT_TRUE(creation) << "the device made its server record";
        ASSERT_GE(saves.size(), 8u);

        // The replay, on the server at a person's pace.
        const engine::GameConfig& c = paced.config();
        engine::CurlHttp client;
        auto exchange = [&](HttpMethod method, const std::string& url, const std::string& body, bool master) {
            auto headers = master ? testing_support::MasterHeaders(c.applicationId, c.restKey)
                                  : std::vector<engine::HttpHeader>{{"X-Parse-Application-Id", c.applicationId},
                                                                    {"X-Parse-REST-API-Key", c.restKey}};
            auto t = client.Send({method, url, headers, body});
            client.WaitIdle();
            return t.Result();
        };
        const std::string deviceId = "paced replay " + engine::Device::NewUuid();
        Json made = Json::parse(*creation->request.body);
        made["deviceId"] = deviceId;
        const auto createdAt = std::chrono::system_clock::now();
        HttpResponse created = exchange(HttpMethod::Post, c.playersUrl, made.dump(), false);
        ASSERT_EQ(created.status, 201) << created.body;
        const std::string objectId = Json::parse(created.body).value("objectId", "");

        int refused = 0;
        double lastLevelEndless = 0;
        int lastLevel = 0;
        for (const RecordingHttp::Sent& s : saves) {
            const double since = s.at - creation->at;
            const auto seen =
                std::chrono::system_clock::now() -
                std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(since));
            ASSERT_EQ(
                exchange(HttpMethod::Put, c.playersUrl + "/" + objectId,
                         R"({"firstSeen":{"__type":"Date","iso":")" + IsoTime(std::min(seen, createdAt)) + "\"}}", true)
                    .status,
                200);
            Json body = Json::parse(*s.request.body);
            body["deviceId"] = deviceId;
            body["objectId"] = objectId;
            HttpResponse r = exchange(HttpMethod::Put, c.playersUrl + "/" + objectId, body.dump(), false);
            if (r.status != 200) {
                ++refused;
                ADD_FAILURE() << "save at " << since << " s refused: " << r.body << "\n" << body.dump();
            }
            lastLevel = body.value("level", 0);
            lastLevelEndless = body.value("levelendless", 0.0);
        }
        EXPECT_EQ(refused, 0) << saves.size() << " saves over " << saves.back().at - creation->at << " s of play";
        EXPECT_GT(lastLevel, play.level) << "missions were won";
        EXPECT_GT(lastLevelEndless, 0) << "an endless run was flown";
        std::cout << "replayed " << saves.size() << " saves over " << saves.back().at - creation->at
                  << " game seconds: " << report.Json().dump() << "\n";
    }
}

}  // namespace
