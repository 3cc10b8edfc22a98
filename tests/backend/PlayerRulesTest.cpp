// What anybody holding a game build (its application id and REST key, nothing more) can do
// to other players on the real local server: nothing. Reads show the boards' columns only,
// a device sees its own record by its exact identifier, saves come only from the record's
// own device and only with values that play can reach, every other route is closed, and
// saves from one address are limited. The master key still changes anything.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/CurlHttp.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/RecordJson.h"
#include "game/profile/Player.h"
#include "support/LocalServer.h"

using namespace engine;
using Record = floemark::PlayerRecord;

namespace {

std::string Unwrapped(std::string text) {
    for (const std::string cut : {"{\"results\":[", "]}"})
        for (size_t at; (at = text.find(cut)) != std::string::npos;) text.erase(at, cut.size());
    return text;
}

// The status of one request sent from the loopback address `from` (another player's
// device as the server sees it), or 0 when no answer came within ten seconds.
int StatusFrom(const std::string& from, const std::string& url, const std::vector<HttpHeader>& headers,
               const std::string& method, const std::string& body) {
    const std::string prefix = "http://127.0.0.1:";
    if (url.rfind(prefix, 0) != 0) return 0;
    const size_t slash = url.find('/', prefix.size());
    const int port = std::stoi(url.substr(prefix.size(), slash - prefix.size()));
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in self{}, server{};
    self.sin_family = server.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &self.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    server.sin_port = htons(static_cast<uint16_t>(port));
    int status = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) {
        std::string request = method + " " + url.substr(slash) +
                              " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nConnection: close\r\nContent-Type: application/json\r\n";
        for (const HttpHeader& h : headers) request += h.name + ": " + h.value + "\r\n";
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char head[64] = {};
            if (::recv(fd, head, sizeof head - 1, MSG_WAITALL) >= 12) status = std::atoi(head + 9);
        }
    }
    ::close(fd);
    return status;
}

class PlayerRules : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = testing_support::ServerConfigPath();
        if (path.empty()) GTEST_SKIP() << "no local server: scripts/backend start, FLOEMARK_TEST_CONFIG";
        config_ = GameConfig::Load(path);
        if (!Exchange(HttpMethod::Get, config_.playersUrl + "?limit=1").ok())
            GTEST_SKIP() << "the local server does not answer: scripts/backend start";
    }

    std::vector<HttpHeader> Headers() const {
        return {{"X-Parse-Application-Id", config_.applicationId}, {"X-Parse-REST-API-Key", config_.restKey}};
    }
    HttpResponse Exchange(HttpMethod method, const std::string& url, std::optional<std::string> body = {},
                          bool master = false) {
        auto headers = master ? testing_support::MasterHeaders(config_.applicationId, config_.restKey) : Headers();
        auto t = http_.Send(HttpRequest{method, url, headers, std::move(body)});
        http_.WaitIdle();
        return t.Result();
    }
    HttpResponse Put(const std::string& objectId, const std::string& body, bool master = false) {
        return Exchange(HttpMethod::Put, config_.playersUrl + "/" + objectId, body, master);
    }
    HttpResponse Get(const std::string& query) { return Exchange(HttpMethod::Get, config_.playersUrl + query); }

    // A player as the game makes one, created on the server from its own device.
    Record Created(const std::string& nickname, int level, int coins) {
        Record p;
        p.deviceId = "rules " + Device::NewUuid();
        p.nickname = nickname;
        p.compareDate = "03/15/2024 14:05:09";
        p.level = level;
        p.money = p.moneyTotal = coins;
        p.version = Device::versionString();
        HttpResponse r = Exchange(HttpMethod::Post, config_.playersUrl, RecordJson::Write(p));
        Record made;
        EXPECT_EQ(r.status, 201) << r.body;
        EXPECT_TRUE(RecordJson::Read(r.body, made)) << r.body;
        p.objectId = made.objectId;
        return p;
    }
    // The record the device `p` finds on the server.
    Record OnServer(const Record& p) {
        Record back;
        HttpResponse r = Get("?where={\"deviceId\":\"" + p.deviceId + "\"}");
        EXPECT_TRUE(RecordJson::Read(Unwrapped(r.body), back)) << r.body;
        return back;
    }
    static std::string Text(const Record& p) { return RecordJson::Write(p); }

    GameConfig config_;
    CurlHttp http_;
};

TEST_F(PlayerRules, OthersSeeTheBoardsColumnsAndADeviceItsOwnRecord) {
    Record victim = Created("Victim", 12, 2000);
    const std::string hidden[] = {"deviceId", "money", "boosters", "compareDate", "isBanned", "moneyExtra"};
    // Each listing narrowed to the victim's record: a server kept between runs holds more
    // players than one page of a board.
    const std::string victimOnly = "?where={\"objectId\":\"" + victim.objectId + "\"}&";
    for (const char* query :
         {"limit=1000", "keys=deviceId,money,nickname&limit=1000", "/", "keys=nickname,level&order=-level&limit=1000",
          "keys=nickname,levelendless&order=-levelendless&limit=1000"}) {
        SCOPED_TRACE(query);
        const std::string path = std::string(query) == "/" ? "/" + victim.objectId : victimOnly + query;
        HttpResponse r = Get(path);
        EXPECT_EQ(r.status, 200) << r.body;
        EXPECT_NE(r.body.find(victim.objectId), std::string::npos) << r.body;
        for (const std::string& column : hidden)
            EXPECT_EQ(r.body.find("\"" + column + "\""), std::string::npos) << r.body;
    }
    // Queries that would find or sort by what is hidden, or count.
    const std::string refused = R"({"code":119,)";
    for (std::string query : {R"(?where={"deviceId":{"$regex":"^rules"}})", R"(?where={"deviceId":{"$ne":""}})",
                              R"(?where={"deviceId":"x","nickname":"Victim"})", R"(?where={"money":{"$gt":0}})",
                              R"(?where={"$or":[{"deviceId":"x"}]})", "?order=deviceId", "?count=1&limit=0",
                              R"(?where={"nickname":{"$select":{"query":{"className":"Player"},"key":"deviceId"}}})"}) {
        SCOPED_TRACE(query);
        HttpResponse r = Get(query);
        EXPECT_EQ(r.body.rfind(refused, 0), 0u) << r.body;
    }
    EXPECT_EQ(Text(OnServer(victim)), Text(victim)) << "the exact look-up of its own device sees it all";
}

TEST_F(PlayerRules, AnotherDevicesSavesAndForgedRecordsAreRefused) {
    Record victim = Created("Victim", 12, 3100);
    Record own = Created("Forger", 3, 500);
    auto with = [](Record p, auto change) {
        change(p);
        return Text(p);
    };
    struct Case {
        const char* what;
        std::string objectId, body;
    };
    const Case cases[] = {
        {"a restore forced on another player", victim.objectId, R"({"forceCloudUpdate":true,"level":1,"money":0})"},
        {"another player's boosters emptied", victim.objectId, R"({"boosters":[],"level":15,"forceCloudUpdate":true})"},
        {"a gift for another player", victim.objectId, R"({"moneyExtra":99999})"},
        {"another player's record under one's own device", victim.objectId,
         with(victim,
              [&](Record& p) {
                  p.deviceId = own.deviceId;
                  p.level = 1;
              })},
        {"a fortune, every ship and a hoard of boosters", own.objectId,
         with(own,
              [](Record& p) {
                  p.money = p.moneyTotal = 2000000000;
                  p.shipUnlocked = {1, 1, 1, 1};
                  p.boosters = {999, 999, 999, 999};
              })},
        {"a level out of reach", own.objectId, with(own, [](Record& p) { p.level = 999999; })},
        {"an endless distance out of reach", own.objectId, with(own, [](Record& p) { p.levelendless = 1e300; })},
        {"a gift of one's own", own.objectId, with(own, [](Record& p) { p.moneyExtra = 99999; })},
        {"a restore forced by oneself", own.objectId, with(own, [](Record& p) { p.forceCloudUpdate = true; })},
        {"coins that do not add up", own.objectId, with(own, [](Record& p) { p.money = p.moneyTotal + 1; })},
        {"boosters that are not four", own.objectId,
         with(own,
              [](Record& p) {
                  p.boosters = {1, 2};
              })},
        {"a nickname of two letters", own.objectId, with(own, [](Record& p) { p.nickname = "Al"; })},
        {"levels faster than any ship flies", own.objectId, with(own, [](Record& p) { p.level = 9000; })},
        {"coins faster than missions pay", own.objectId,
         with(own, [](Record& p) { p.money = p.moneyTotal = 500 + 20000; })},
        {"a whole record without its device", own.objectId, R"({"level":4,"nickname":"Forger"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpResponse r = Put(c.objectId, c.body);
        EXPECT_EQ(r.status, 400) << r.body;
    }
    EXPECT_EQ(Text(OnServer(victim)), Text(victim));
    EXPECT_EQ(Text(OnServer(own)), Text(own));

    // Nor is a forged player created, and nothing but the game's two classes is reached.
    Record forged = own;
    forged.objectId.clear();
    forged.deviceId = "rules " + Device::NewUuid();
    forged.level = 5000000;
    for (auto [route, body] : {std::pair<std::string, std::string>{"classes/Player", Text(forged)},
                               {"classes/Player", with(forged,
                                                       [](Record& p) {
                                                           p.level = 3;
                                                           p.moneyExtra = 500;
                                                       })},
                               {"users", R"({"username":"u","password":"p"})"},
                               {"classes/_User", R"({"username":"u","password":"p"})"},
                               {"installations", R"({"deviceType":"android","installationId":"i"})"},
                               {"classes/_Installation", R"({"deviceType":"android","installationId":"i"})"},
                               {"classes/Cheat", R"({"a":1})"},
                               {"batch", R"({"requests":[]})"}}) {
        SCOPED_TRACE(route);
        const std::string base = config_.playersUrl.substr(0, config_.playersUrl.find("classes/"));
        HttpResponse r = Exchange(HttpMethod::Post, base + route, body);
        EXPECT_EQ(r.status, 400) << r.body;
    }
}

TEST_F(PlayerRules, OnlyTheMasterKeyGivesGiftsForcesRestoresAndLiftsBans) {
    if (testing_support::MasterKey().empty()) GTEST_SKIP() << "no master key beside the configuration";
    Record p = Created("Banned", 5, 400);
    ASSERT_EQ(Put(p.objectId, R"({"isBanned":true,"bannedReason":"Money hack"})", true).status, 200);
    p.isBanned = true;
    p.bannedReason = "Money hack";
    Record lifted = p;
    lifted.isBanned = false;
    lifted.bannedReason.clear();
    EXPECT_EQ(Put(p.objectId, Text(lifted)).status, 400) << "a device does not lift its own ban";

    ASSERT_EQ(Put(p.objectId, R"({"isBanned":false,"bannedReason":"","moneyExtra":250,"forceCloudUpdate":true})", true)
                  .status,
              200);
    // The game pays the gift out and clears the restore flag, as its own saves do.
    Record paid = OnServer(p);
    EXPECT_EQ(paid.moneyExtra, 250);
    EXPECT_TRUE(paid.forceCloudUpdate);
    paid.forceCloudUpdate = false;
    paid.money += 250;
    paid.moneyTotal += 250;
    EXPECT_EQ(Put(p.objectId, Text(paid)).status, 200) << "the coins of the gift arrive";
    paid.moneyExtra = 0;
    EXPECT_EQ(Put(p.objectId, Text(paid)).status, 200) << "the gift is paid out";
    EXPECT_EQ(Text(OnServer(p)), Text(paid));
}

TEST_F(PlayerRules, SavesFromOneAddressAreLimited) {
    // An address of its own on the loopback network, so no other test's saves count here.
    // Each server instance behind a balancer counts on its own: up to four are allowed for.
    std::random_device random;
    const std::string from = "127." + std::to_string(1 + random() % 254) + "." + std::to_string(1 + random() % 254) +
                             "." + std::to_string(2 + random() % 253);
    const std::string url = config_.playersUrl + "/NoSuchPlayer";
    int answered = 0, limited = 0;
    for (int i = 0; i < 4 * 60 + 1 && !limited; ++i) {
        const int status = StatusFrom(from, url, Headers(), "PUT", "{}");
        ASSERT_NE(status, 0) << "no answer to save " << i;
        if (status == 429) ++limited;
        else ++answered;
    }
    EXPECT_GE(answered, 60) << "a minute's saves of play are answered";
    EXPECT_EQ(limited, 1) << "the next one is refused";
    EXPECT_EQ(Get("?limit=1").status, 200) << "this machine's own address is not limited";
}

}  // namespace
