// What tests need around the local Parse Server: its configuration (named by
// $FLOEMARK_TEST_CONFIG, scripts/backend start), a device's record on it (and every
// record it holds for a device), and loopback ports where a server is down or too busy
// to answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/CurlHttp.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/Http.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "game/backend/Parse.h"
#include "game/profile/Global.h"

namespace testing_support {

// The local server's configuration file, or empty when none names a server.
inline std::string ServerConfigPath() {
    const char* path = std::getenv("FLOEMARK_TEST_CONFIG");
    if (!path || !*path || !engine::GameConfig::Load(path).hasServer()) return {};
    return path;
}

// The local server's master key, from its settings beside the configuration file; empty
// when there is none. Only the server's side holds it: gifts, forced restores, bans.
inline std::string MasterKey() {
    const std::string config = ServerConfigPath();
    if (config.empty()) return {};
    std::ifstream in(std::filesystem::path(config).parent_path() / "parse-settings.json");
    auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() ? j.value("masterKey", "") : "";
}

// The headers of a change made on the server's side: the game's two and the master key.
inline std::vector<engine::HttpHeader> MasterHeaders(const std::string& applicationId, const std::string& restKey) {
    return {{"X-Parse-Application-Id", applicationId},
            {"X-Parse-REST-API-Key", restKey},
            {"X-Parse-Master-Key", MasterKey()}};
}

// Removes the players `objectIds` from the server (with the master key): a test whose
// records must show on the boards takes them away again, so that the boards' first page
// of a server kept between runs does not fill up with them.
inline void RemovePlayers(const std::string& playersUrl, const std::string& applicationId, const std::string& restKey,
                          const std::vector<std::string>& objectIds) {
    engine::CurlHttp http;
    for (const std::string& id : objectIds) {
        if (id.empty()) continue;
        engine::HttpRequest r;
        r.method = engine::HttpMethod::Delete;
        r.url = playersUrl + "/" + id;
        r.headers = MasterHeaders(applicationId, restKey);
        http.Send(std::move(r));
    }
    http.WaitIdle();
}

// Sets back, on the server's side, when the server first saw the record `objectId`: a year
// ago. A record the server has just met is ranked on the boards from level 1 up, at the
// pace of play; one it has watched for a year ranks with what it holds, as a player's
// whose progress the server has seen.
inline bool SeasonRecord(const engine::GameConfig& c, const std::string& objectId) {
    engine::CurlHttp http;
    auto t = http.Put(c.playersUrl + "/" + objectId, MasterHeaders(c.applicationId, c.restKey),
                      R"({"firstSeen":{"__type":"Date","iso":"2020-01-01T00:00:00.000Z"}})");
    http.WaitIdle();
    return t.Result().status == 200;
}

// The server's record of the device `deviceId`, if it has one.
inline std::optional<floemark::Global::Player> ServerRecordOf(const std::string& deviceId) {
    auto task = floemark::Parse::Request::Get("?where={\"deviceId\":\"" + deviceId + "\"}");
    engine::Platform::http().WaitIdle();
    const std::string answer = task.Result();
    if (floemark::Parse::IsEmptyAnswer(answer)) return std::nullopt;
    floemark::Global::Player p;
    floemark::Parse::FromParseResponseToJson(answer, p);
    if (p.objectId.empty()) return std::nullopt;
    return p;
}

// Every record the server `c` holds for the device `deviceId`, asked directly (apart
// from the game's own requests).
inline std::vector<floemark::Global::Player> ServerRecordsOf(const engine::GameConfig& c, const std::string& deviceId) {
    engine::CurlHttp http;
    auto t = http.Get(c.playersUrl + "?where={\"deviceId\":\"" + deviceId + "\"}",
                      {{"X-Parse-Application-Id", c.applicationId}, {"X-Parse-REST-API-Key", c.restKey}});
    http.WaitIdle();
    std::vector<floemark::Global::Player> out;
    auto j = nlohmann::json::parse(t.Result().body, nullptr, false);
    if (j.is_object() && j["results"].is_array())
        for (auto& r : j["results"]) {
            out.emplace_back();
            engine::RecordJson::Read(r.dump(), out.back());
        }
    return out;
}

// A loopback port that takes connections (`listening`) and never answers, or that was
// taken and let go again, so nothing listens there.
class LoopbackPort {
public:
    explicit LoopbackPort(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        if (listening) ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (!listening) Close();
    }
    ~LoopbackPort() { Close(); }
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Takes the next caller's connection and reads its request's head, without answering;
    // false when no request came within `limit`. Close() then ends every one taken with no
    // answer.
    bool TakeCaller(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        auto left = [&] {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            return static_cast<int>(std::max<std::chrono::milliseconds::rep>(ms.count(), 0));
        };
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || ::poll(&p, 1, left()) != 1) return false;
        const int caller = ::accept(fd_, nullptr, nullptr);
        if (caller < 0) return false;
        callers_.push_back(caller);
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd c{caller, POLLIN, 0};
            if (::poll(&c, 1, left()) != 1) return false;
            const ssize_t n = ::recv(caller, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            head.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // Waiting connections are reset and a taken one is closed: their requests end without
    // an answer (a connection not yet made when this closes is refused instead, as by a
    // port nobody listens on).
    void Close() {
        for (const int caller : callers_) ::close(caller);
        callers_.clear();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    std::vector<int> callers_;
    int port_ = 0;
};

// Writes to `file` a configuration naming a server on a port where nothing listens.
inline void WriteDownConfig(const std::filesystem::path& file) {
    const std::string base = LoopbackPort(false).Url("/parse/classes/");
    std::ofstream(file) << "{\"playersUrl\":\"" << base << "Player\",\"statisticsUrl\":\"" << base
                        << "Statistics\",\"statisticsId\":\"abcde\",\"applicationId\":\"a\",\"restKey\":\"r\"}";
}

// The record text of a device-only player, as a --profile file holds it.
inline std::string DeviceProfile(const std::string& nickname, int level, int money, const std::string& extra = "") {
    return R"({"objectId":"LOCAL","nickname":")" + nickname + R"(","money":)" + std::to_string(money) +
           R"(,"moneyTotal":)" + std::to_string(money) + R"(,"moneySpent":0,"level":)" + std::to_string(level) +
           R"(,"lang":"en")" + extra + "}";
}

}  // namespace testing_support
