// What anybody holding a game build (its application id and REST key, nothing more) can do
// to other players on the real local server: nothing. Reads show the boards' columns only,
// a device sees its own record by its exact identifier, saves come only from the record's
// own device, made of plain values that play can reach in the time since the server first
// saw the record, every other route is closed, and no client's requests keep the others
// from being answered. The master key still changes anything.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/CurlHttp.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/RecordJson.h"
#include "game/flow/Missions.h"
#include "game/progression/Boosters.h"
#include "game/progression/Rewards.h"
#include "game/progression/Ships.h"
#include "game/record/Player.h"
#include "support/LocalServer.h"
#include "support/PacedServer.h"

using namespace engine;
using Record = floemark::PlayerRecord;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Turns a query answer with one record into the bare object that RecordJson::Read takes:
// {"results":[{"level":3}]} becomes {"level":3}. An answer with no match, {"results":[]}, becomes
// an empty string. Text holding neither piece comes back unchanged.
std::string Unwrapped(std::string text) {
    for (const std::string cut : {"{\"results\":[", "]}"})
        for (size_t at; (at = text.find(cut)) != std::string::npos;) text.erase(at, cut.size());
    return text;
}

// A loopback address of this test's own (127.a.b.c), so that no other test's requests
// count with its own for the save limit.
std::string OwnAddress() {
    std::random_device random;
    return "127." + std::to_string(1 + random() % 254) + "." + std::to_string(1 + random() % 254) + "." +
           std::to_string(2 + random() % 253);
}

int PortOf(const std::string& url) {
    const std::string prefix = "http://127.0.0.1:";
    if (url.rfind(prefix, 0) != 0) return 0;
    return std::stoi(url.substr(prefix.size(), url.find('/', prefix.size()) - prefix.size()));
}

// A connection to the server at `port` from the loopback address `from`, or -1.
int ConnectFrom(const std::string& from, int port, int seconds = 10) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    timeval limit{seconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in self{}, server{};
    self.sin_family = server.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &self.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    server.sin_port = htons(static_cast<uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Answer {
    int status = 0;  // 0 when nothing was answered within ten seconds
    std::string body;
};

// One request sent from the loopback address `from` (another player's device as the
// server sees it), with `extra` header lines of its own.
Answer From(const std::string& from, const std::string& url, const std::vector<HttpHeader>& headers,
            const std::string& method, const std::string& body, const std::string& extra = "") {
    const int port = PortOf(url);
    const int fd = port ? ConnectFrom(from, port) : -1;
    Answer a;
    if (fd < 0) return a;
    const size_t slash = url.find('/', std::string("http://127.0.0.1:").size());
    std::string request = method + " " + url.substr(slash) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nConnection: close\r\nContent-Type: application/json\r\n" + extra;
    for (const HttpHeader& h : headers) request += h.name + ": " + h.value + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) text.append(buf, static_cast<size_t>(n));
        if (text.size() >= 12) a.status = std::atoi(text.c_str() + 9);
        const size_t head = text.find("\r\n\r\n");
        if (head != std::string::npos) a.body = text.substr(head + 4);
    }
    ::close(fd);
    return a;
}

// What the local server's folder tells: how many instances run (more than one behind
// the balancer), and the size of every log it writes.
struct ServerFolder {
    fs::path dir;
    int Instances() const {
        int n = 1;
        std::ifstream(dir / "instances") >> n;
        return n;
    }
    // The instances' output (parse*.log) and their log folders (logs*).
    uintmax_t LogBytes() const {
        uintmax_t bytes = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file(ec) && name.rfind("parse", 0) == 0 && e.path().extension() == ".log")
                bytes += e.file_size(ec);
            if (e.is_directory(ec) && name.rfind("logs", 0) == 0)
                for (const auto& f : fs::directory_iterator(e.path(), ec))
                    if (f.is_regular_file(ec)) bytes += f.file_size(ec);
        }
        return bytes;
    }
};

// The record `p` as the game saves it, after `change`.
template <class F>
std::string With(Record p, F change) {
    change(p);
    return RecordJson::Write(p);
}

class PlayerRules : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = testing_support::ServerConfigPath();
        if (path.empty()) GTEST_SKIP() << "no local server: scripts/backend start, FLOEMARK_TEST_CONFIG";
        UseServer(GameConfig::Load(path));
        folder_.dir = fs::path(path).parent_path();
        if (!Exchange(HttpMethod::Get, config_.playersUrl + "?limit=1").ok())
            GTEST_SKIP() << "the local server does not answer: scripts/backend start";
    }
    void UseServer(GameConfig config) { config_ = std::move(config); }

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
    // Every request at once, each answered.
    std::vector<HttpResponse> AllAtOnce(const std::vector<HttpRequest>& requests) {
        CurlHttp many(32);
        std::vector<Task<HttpResponse>> tasks;
        for (const HttpRequest& r : requests) tasks.push_back(many.Send(r));
        many.WaitIdle();
        std::vector<HttpResponse> answers;
        for (auto& t : tasks) answers.push_back(t.Result());
        return answers;
    }
    HttpRequest PutRequest(const std::string& objectId, std::string body) const {
        return {HttpMethod::Put, config_.playersUrl + "/" + objectId, Headers(), std::move(body)};
    }

    // A player as the game makes one, created on the server from its own device.
    Record Created(const std::string& nickname, int level, int coins, std::function<void(Record&)> more = {}) {
        Record p;
        p.deviceId = "rules " + Device::NewUuid();
        p.nickname = nickname;
        p.compareDate = "03/15/2024 14:05:09";
        p.level = level;
        p.money = p.moneyTotal = coins;
        p.version = Device::versionString();
        if (more) more(p);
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
    ServerFolder folder_;
};

// Columns no client sees of another's record; the last ones are the server's own, which
// nobody but the master key sees at all.
const char* const kHidden[] = {"deviceId",  "money",       "boosters",  "shipUnlocked", "compareDate",
                               "isBanned",  "moneyExtra",  "firstSeen", "brought",      "giftsPaid",
                               "rankLevel", "rankEndless", "revision"};

TEST_F(PlayerRules, OthersSeeTheBoardsColumnsAndADeviceItsOwnRecord) {
    Record victim = Created("Victim", 12, 2000, [](Record& p) { p.boosters = {3, 1, 0, 2}; });
    for (const char* query :
         {"?limit=1000", "?keys=deviceId,money,nickname&limit=1000", "/",
          "?keys=nickname,level&order=-level&limit=1000", "?keys=nickname,levelendless&order=-levelendless&limit=1000",
          "?keys=nickname,level&includeAll=true&limit=1000", "?includeAll=true&limit=1000"}) {
        SCOPED_TRACE(query);
        // The victim among however many players the server holds.
        const std::string path = std::string(query) == "/"
                                     ? "/" + victim.objectId
                                     : query + std::string("&where={\"objectId\":\"") + victim.objectId + "\"}";
        HttpResponse r = Get(path);
        EXPECT_EQ(r.status, 200) << r.body;
        EXPECT_NE(r.body.find(victim.objectId), std::string::npos) << r.body;
        for (const char* column : kHidden)
            EXPECT_EQ(r.body.find("\"" + std::string(column) + "\""), std::string::npos) << r.body;
    }
    // Queries that would find or sort by what is hidden, count, or bring hidden columns
    // back in: refused, or answered without them.
    const std::string refused = R"({"code":119,)";
    struct Read {
        std::string method, path, body;
    };
    const std::string byId = "/" + victim.objectId;
    const Read reads[] = {
        {"GET", R"(?where={"deviceId":{"$regex":"^rules"}})", ""},
        {"GET", R"(?where={"deviceId":{"$ne":""}})", ""},
        {"GET", R"(?where={"deviceId":"x","nickname":"Victim"})", ""},
        {"GET", R"(?where={"money":{"$gt":0}})", ""},
        {"GET", R"(?where={"$or":[{"deviceId":"x"}]})", ""},
        {"GET", R"(?where={"rankLevel":{"$gt":0}})", ""},
        {"GET", "?order=deviceId", ""},
        {"GET", "?order=-rankLevel", ""},
        {"GET", "?count=1&limit=0", ""},
        {"GET", R"(?where={"nickname":{"$select":{"query":{"className":"Player"},"key":"deviceId"}}})", ""},
        {"GET", "?include=*", ""},
        {"GET", "?include=boosters,shipUnlocked", ""},
        {"GET", "?keys=nickname&include=*", ""},
        {"GET", byId + "?include=*", ""},
        {"GET", byId + "?includeAll=true", ""},
        {"GET", byId + "?keys=nickname,boosters", ""},
        {"POST", "", R"({"_method":"GET","includeAll":true,"where":{"objectId":")" + victim.objectId + "\"}}"},
        {"POST", "", R"({"_method":"GET","include":"*"})"},
        {"POST", byId, R"({"_method":"GET","include":"*"})"},
    };
    for (const Read& q : reads) {
        SCOPED_TRACE(q.method + " " + q.path + " " + q.body);
        HttpResponse r = Exchange(q.method == "GET" ? HttpMethod::Get : HttpMethod::Post, config_.playersUrl + q.path,
                                  q.method == "GET" ? std::optional<std::string>{} : q.body);
        if (r.body.rfind(refused, 0) == 0) continue;
        for (const char* column : kHidden)
            EXPECT_EQ(r.body.find("\"" + std::string(column) + "\""), std::string::npos) << r.body;
    }
    // Nor does a context of the client's own make an answer show more.
    const std::string context = "X-Parse-Cloud-Context: {\"shown\":\"all\",\"board\":false}\r\n";
    Record fresh = victim;
    fresh.deviceId = "rules " + Device::NewUuid();
    fresh.objectId.clear();
    for (auto [method, url, body] :
         {std::tuple<std::string, std::string, std::string>{"GET", config_.playersUrl + "/" + victim.objectId, ""},
          {"GET", config_.playersUrl + "?limit=5&where={\"objectId\":\"" + victim.objectId + "\"}", ""},
          {"POST", config_.playersUrl, Text(fresh)}}) {
        SCOPED_TRACE(method + " " + url);
        const Answer a = From("127.0.0.1", url, Headers(), method, body, context);
        EXPECT_TRUE(a.status == 200 || a.status == 201) << a.status << a.body;
        for (const char* column : kHidden) {
            if (method == "POST" && std::string(column) == "deviceId") continue;
            EXPECT_EQ(a.body.find("\"" + std::string(column) + "\""), std::string::npos) << a.body;
        }
    }
    EXPECT_EQ(Text(OnServer(victim)), Text(victim)) << "the exact look-up of its own device sees it all";
    HttpResponse own = Get("?where={\"deviceId\":\"" + victim.deviceId + "\"}");
    for (const char* column : {"firstSeen", "brought", "giftsPaid", "rankLevel", "rankEndless", "revision"})
        EXPECT_EQ(own.body.find(column), std::string::npos) << own.body;
}

TEST_F(PlayerRules, NoQueryAnswersMoreRowsThanABoardHolds) {
    if (testing_support::MasterKey().empty()) GTEST_SKIP() << "no master key beside the configuration";
    // More players than a board holds, made on the server's side where there are not so
    // many yet.
    HttpResponse counted = Exchange(HttpMethod::Get, config_.playersUrl + "?count=1&limit=0", {}, true);
    ASSERT_EQ(counted.status, 200) << counted.body;
    std::vector<HttpRequest> crowd;
    for (int i = Json::parse(counted.body).value("count", 0); i <= 1000; ++i)
        crowd.push_back({HttpMethod::Post, config_.playersUrl,
                         testing_support::MasterHeaders(config_.applicationId, config_.restKey),
                         R"({"nickname":"Crowd","deviceId":"rules crowd )" + Device::NewUuid() + "\"}"});
    for (const HttpResponse& r : AllAtOnce(crowd)) ASSERT_EQ(r.status, 201) << r.body;
    for (const char* query : {"?limit=1000000&keys=objectId", "?limit=5000", "?limit=1001&order=-level"}) {
        SCOPED_TRACE(query);
        HttpResponse r = Get(query);
        ASSERT_EQ(r.status, 200) << r.body.substr(0, 200);
        EXPECT_EQ(Json::parse(r.body)["results"].size(), 1000u);
    }
}

TEST_F(PlayerRules, ARefusedSaveOfAnothersRecordSaysNothingAboutIt) {
    // A victim whose every counter a stranger would like to learn, and saves of its record
    // chosen to fall on either side of each of them.
    Record victim = Created("Victim", 12, 3100, [](Record& p) {
        p.watchedAds = 3;
        p.moneyTotal = p.money + 603;
        p.boughtPremium = 0;
    });
    Record own = Created("Prober", 3, 500);
    std::vector<std::string> bodies;
    for (const char* key : {"money", "moneyTotal", "moneySpent", "watchedAds", "boughtPremium", "moneyExtra", "level"})
        for (long amount : {-1L, -100L, -3000L, -1000000L, 1L})
            bodies.push_back(R"({")" + std::string(key) + R"(":{"__op":"Increment","amount":)" +
                             std::to_string(amount) + "}}");
    bodies.push_back("{}");
    bodies.push_back(R"({"money":0})");
    bodies.push_back(R"({"money":3100,"moneyTotal":3100})");
    bodies.push_back(R"({"nickname":"A\u202eB"})");
    bodies.push_back(R"({"ACL":{"*":{"read":true}}})");
    bodies.push_back(R"({"rankLevel":1})");
    bodies.push_back(With(victim, [&](Record& p) { p.deviceId = own.deviceId; }));
    bodies.push_back(With(victim, [](Record& p) { p.deviceId = "someone else"; }));
    const HttpResponse first = Put(victim.objectId, bodies.front());
    EXPECT_EQ(first.status, 400);
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        HttpResponse r = Put(victim.objectId, body);
        EXPECT_EQ(r.status, first.status);
        EXPECT_EQ(r.body, first.body);
    }
    EXPECT_EQ(Text(OnServer(victim)), Text(victim));
}

TEST_F(PlayerRules, AnotherDevicesSavesAndForgedRecordsAreRefused) {
    Record victim = Created("Victim", 12, 3100);
    Record own = Created("Forger", 3, 500);
    struct Case {
        const char* what;
        std::string objectId, body;
    };
    const Case cases[] = {
        {"a restore forced on another player", victim.objectId, R"({"forceCloudUpdate":true,"level":1,"money":0})"},
        {"another player's boosters emptied", victim.objectId, R"({"boosters":[],"level":15,"forceCloudUpdate":true})"},
        {"a gift for another player", victim.objectId, R"({"moneyExtra":99999})"},
        {"another player's record under one's own device", victim.objectId,
         With(victim,
              [&](Record& p) {
                  p.deviceId = own.deviceId;
                  p.level = 1;
              })},
        {"a fortune, every ship and a hoard of boosters", own.objectId,
         With(own,
              [](Record& p) {
                  p.money = p.moneyTotal = 2000000000;
                  p.shipUnlocked = {1, 1, 1, 1};
                  p.boosters = {999, 999, 999, 999};
              })},
        {"a level out of reach", own.objectId, With(own, [](Record& p) { p.level = 999999; })},
        {"an endless distance out of reach", own.objectId, With(own, [](Record& p) { p.levelendless = 1e300; })},
        {"a gift of one's own", own.objectId, With(own, [](Record& p) { p.moneyExtra = 99999; })},
        {"a restore forced by oneself", own.objectId, With(own, [](Record& p) { p.forceCloudUpdate = true; })},
        {"coins that do not add up", own.objectId, With(own, [](Record& p) { p.money = p.moneyTotal + 1; })},
        {"boosters that are not four", own.objectId,
         With(own,
              [](Record& p) {
                  p.boosters = {1, 2};
              })},
        {"a nickname of two letters", own.objectId, With(own, [](Record& p) { p.nickname = "Al"; })},
        {"levels faster than any ship flies", own.objectId, With(own, [](Record& p) { p.level = 9000; })},
        {"coins faster than missions pay", own.objectId,
         With(own, [](Record& p) { p.money = p.moneyTotal = 500 + 20000; })},
        {"a whole record without its device", own.objectId, R"({"level":4,"nickname":"Forger"})"},
        // Operators: the game saves plain values.
        {"coins added by an operator", own.objectId,
         R"({"deviceId":")" + own.deviceId + R"(","money":{"__op":"Increment","amount":19000}})"},
        {"boosters added by an operator", own.objectId,
         R"({"deviceId":")" + own.deviceId + R"(","boosters":{"__op":"Add","objects":[5]}})"},
        {"a nickname deleted by an operator", own.objectId,
         R"({"deviceId":")" + own.deviceId + R"(","nickname":{"__op":"Delete"}})"},
        // Who may read the record, and what the server keeps for itself.
        {"a record frozen by an ACL of its own", own.objectId,
         R"({"deviceId":")" + own.deviceId + R"(","ACL":{"*":{"read":true}}})"},
        {"a board rank of one's own", own.objectId, R"({"deviceId":")" + own.deviceId + R"(","rankLevel":9000})"},
        {"an endless rank of one's own", own.objectId, R"({"deviceId":")" + own.deviceId + R"(","rankEndless":1e9})"},
        {"a first sighting moved back", own.objectId,
         R"({"deviceId":")" + own.deviceId + R"(","firstSeen":{"__type":"Date","iso":"2000-01-01T00:00:00.000Z"}})"},
        {"a past brought of one's own", own.objectId,
         R"({"deviceId":")" + own.deviceId + R"(","brought":{"level":9000,"moneyTotal":1e9}})"},
        {"gifts paid of one's own", own.objectId, R"({"deviceId":")" + own.deviceId + R"(","giftsPaid":1e9})"},
        {"a revision of one's own", own.objectId, R"({"deviceId":")" + own.deviceId + R"(","revision":-1})"},
        // Names that show as something else than their letters.
        {"a right-to-left override in the name", own.objectId,
         With(own, [](Record& p) { p.nickname = "Ice\u202eCat"; })},
        {"a zero-width space in the name", own.objectId, With(own, [](Record& p) { p.nickname = "Ice\u200bCat"; })},
        {"a word joiner in the name", own.objectId, With(own, [](Record& p) { p.nickname = "Ice\u2060Cat"; })},
        {"a byte-order mark in the name", own.objectId, With(own, [](Record& p) { p.nickname = "\ufeffIceCat"; })},
        {"a left-to-right mark in the name", own.objectId, With(own, [](Record& p) { p.nickname = "Ice\u200eCat"; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpResponse r = Put(c.objectId, c.body);
        EXPECT_EQ(r.status, 400) << r.body;
    }
    EXPECT_EQ(Text(OnServer(victim)), Text(victim));
    EXPECT_EQ(Text(OnServer(own)), Text(own));
    // The owner's next save goes through: nothing froze the record.
    EXPECT_EQ(Put(own.objectId, With(own, [](Record& p) { p.level = 4; })).status, 200);

    // Nor is a forged player created, and nothing but the game's two classes is reached.
    Record forged = own;
    forged.objectId.clear();
    forged.deviceId = "rules " + Device::NewUuid();
    forged.level = 5000000;
    auto created = [&](auto change) {
        Record p = forged;
        p.level = 3;
        change(p);
        return Text(p);
    };
    auto withKey = [&](const std::string& key, const std::string& value) {
        std::string body = created([](Record&) {});
        return body.insert(1, "\"" + key + "\":" + value + ",");
    };
    for (auto [route, body] :
         {std::pair<std::string, std::string>{"classes/Player", Text(forged)},
          {"classes/Player", created([](Record& p) { p.moneyExtra = 500; })},
          {"classes/Player", created([&](Record& p) { p.deviceId = victim.deviceId; })},
          {"classes/Player", created([](Record& p) { p.nickname = "Ice\u202eCat"; })},
          {"classes/Player", withKey("ACL", R"({"*":{"read":false}})")},
          {"classes/Player", withKey("rankLevel", "9000")},
          {"classes/Player", withKey("firstSeen", R"({"__type":"Date","iso":"2000-01-01T00:00:00Z"})")},
          {"users", R"({"username":"u","password":"p"})"},
          {"classes/_User", R"({"username":"u","password":"p"})"},
          {"installations", R"({"deviceType":"android","installationId":"i"})"},
          {"classes/_Installation", R"({"deviceType":"android","installationId":"i"})"},
          {"classes/Cheat", R"({"a":1})"},
          {"batch", R"({"requests":[]})"}}) {
        SCOPED_TRACE(route + " " + body.substr(0, 60));
        const std::string base = config_.playersUrl.substr(0, config_.playersUrl.find("classes/"));
        HttpResponse r = Exchange(HttpMethod::Post, base + route, body);
        EXPECT_EQ(r.status, 400) << r.body;
    }
    EXPECT_EQ(testing_support::ServerRecordsOf(config_, victim.deviceId).size(), 1u) << "one record per device";
}

TEST_F(PlayerRules, RacingSavesOfOneRecordLeaveARecordThatPassesEveryRule) {
    // A hundred coin operators at once, as a stranger's script sends them.
    Record p = Created("Racer", 5, 1000);
    std::vector<HttpRequest> increments(
        100,
        PutRequest(p.objectId, R"({"deviceId":")" + p.deviceId + R"(","money":{"__op":"Increment","amount":19000}})"));
    for (const HttpResponse& r : AllAtOnce(increments)) EXPECT_EQ(r.status, 400) << r.body;
    EXPECT_EQ(Text(OnServer(p)), Text(p));

    // Pairs of saves that each pass alone from the stored record: a pack of boosters bought
    // with the coins (at the cheapest price a pack has), and a mission's pay. Either one may
    // be taken, or both in turn, never a mix of the two that the coins do not add up to.
    const int pack = std::ranges::min(floemark::BoosterPrices(1));
    std::vector<Record> racers;
    std::vector<HttpRequest> pairs;
    for (int i = 0; i < 20; ++i) {
        Record r = Created("Racer", 5, 1000);
        racers.push_back(r);
        pairs.push_back(PutRequest(r.objectId, R"({"deviceId":")" + r.deviceId + R"(","money":)" +
                                                   std::to_string(1000 - pack) + R"(,"moneySpent":)" +
                                                   std::to_string(pack) + R"(,"boosters":[3,0,0,0]})"));
        pairs.push_back(
            PutRequest(r.objectId, R"({"deviceId":")" + r.deviceId + R"(","money":1210,"moneyTotal":1210,"level":6})"));
    }
    AllAtOnce(pairs);
    for (const Record& r : racers) {
        Record now = OnServer(r);
        SCOPED_TRACE(Text(now));
        EXPECT_LE(now.money, now.moneyTotal - now.moneySpent);
        EXPECT_GE(now.moneyTotal, r.moneyTotal);
    }
}

TEST_F(PlayerRules, ARecordMadeNowWithAForgedPastTopsNoBoardAndKeepsWhatItBrought) {
    // Everything a record can claim at once: the last level, thirty days of endless flight
    // and a million adverts.
    Record forged = Created("Forged Past", 10000, 0, [](Record& p) {
        const float top = floemark::kShipStats.back().Speed;
        p.levelendless = floemark::KilometresPerSecond(floemark::RigTopSpeed(top), top) * 3600.0 * 24 * 30;
        p.watchedAds = 1000000;
    });
    for (auto [query, key] :
         {std::pair{"?keys=nickname,level&order=-level&limit=1000", "level"},
          std::pair{"?keys=nickname,levelendless&order=-levelendless&limit=1000", "levelendless"}}) {
        SCOPED_TRACE(query);
        HttpResponse board = Get(query);
        ASSERT_EQ(board.status, 200);
        const Json results = Json::parse(board.body)["results"];
        ASSERT_FALSE(results.empty());
        EXPECT_NE(results[0]["objectId"], forged.objectId) << "not at the top";
        for (const Json& r : results) {
            if (r["objectId"] == forged.objectId) {
                EXPECT_LE(r[key].get<double>(), 1.0) << r.dump();
            }
        }
        // Asked for by its id, the boards show what the server has watched it reach.
        HttpResponse alone = Get(std::string(query) + "&where={\"objectId\":\"" + forged.objectId + "\"}");
        const Json entry = Json::parse(alone.body)["results"].at(0);
        EXPECT_LE(entry[key].get<double>(), 1.0) << entry.dump();
    }
    EXPECT_EQ(Text(OnServer(forged)), Text(forged)) << "its own device keeps what it brought";
}

TEST_F(PlayerRules, ABodyPastAFewKilobytesIsTurnedAwayWhileOthersAreAnswered) {
    Record p = Created("Big Body", 3, 100);
    // One array of 9.5 million entries, sent whole with its length.
    std::string body = R"({"deviceId":")" + p.deviceId + R"(","boosters":[)";
    body.reserve(19'000'100);
    for (int i = 0; i < 9'500'000; ++i) body += i ? ",0" : "0";
    body += "]}";
    std::atomic<int> bigStatus{-1};
    std::atomic<bool> sent{false};
    std::thread big([&] {
        const int port = PortOf(config_.playersUrl);
        const int fd = ConnectFrom("127.0.0.1", port, 120);
        if (fd < 0) return;
        const std::string head = "PUT /parse/classes/Player/" + p.objectId +
                                 " HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Type: application/json\r\n"
                                 "X-Parse-Application-Id: " +
                                 config_.applicationId + "\r\nX-Parse-REST-API-Key: " + config_.restKey +
                                 "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
        ::send(fd, body.data(), body.size(), MSG_NOSIGNAL);
        sent = true;
        char answer[64] = {};
        if (::recv(fd, answer, sizeof answer - 1, 0) >= 12) bigStatus = std::atoi(answer + 9);
        else bigStatus = 0;  // cut off: refused as well
        ::close(fd);
    });
    while (!sent) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Another player's requests in the meantime are answered within the client's own limit.
    for (int i = 0; i < 3; ++i) {
        HttpResponse r = Get("?where={\"deviceId\":\"" + p.deviceId + "\"}");
        EXPECT_TRUE(r.ok()) << r.errorText;
        EXPECT_EQ(r.status, 200);
    }
    big.join();
    EXPECT_TRUE(bigStatus == 413 || bigStatus == 0) << bigStatus;
    EXPECT_EQ(Text(OnServer(p)), Text(p));
}

TEST_F(PlayerRules, SavesFromOneAddressAreLimitedForAllInstancesTogether) {
    // An address of its own on the loopback network, so no other test's saves count here,
    // claiming a new address of its own in X-Forwarded-For at every save.
    const std::string from = OwnAddress();
    const std::string url = config_.playersUrl + "/NoSuchPlayer";
    int answered = 0, limited = 0;
    for (int i = 0; i < 2 * 60 + 1 && !limited; ++i) {
        const std::string claimed =
            "X-Forwarded-For: 10.0." + std::to_string(i / 250) + "." + std::to_string(1 + i % 250) + "\r\n";
        const int status = From(from, url, Headers(), "PUT", "{}", claimed).status;
        ASSERT_NE(status, 0) << "no answer to save " << i;
        if (status == 429) ++limited;
        else ++answered;
    }
    EXPECT_EQ(answered, 60) << "a minute's saves of play are answered, and no more, whatever the instances";
    EXPECT_EQ(limited, 1) << "the next one is refused";
    EXPECT_EQ(Get("?limit=1").status, 200) << "this machine's own address is not limited";
}

TEST_F(PlayerRules, HalfSentRequestsAtTheBalancerShutNobodyElseOut) {
    if (folder_.Instances() < 2) GTEST_SKIP() << "no balancer in front: scripts/backend start --instances 2";
    const int port = PortOf(config_.playersUrl);
    const std::string attacker = OwnAddress(), player = OwnAddress();
    // As many half-sent heads from one address as the balancer once had connections (for
    // twenty seconds at the most).
    std::vector<int> held;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < 4200 && std::chrono::steady_clock::now() < until; ++i) {
        const int fd = ConnectFrom(attacker, port, 2);
        if (fd < 0) continue;
        const std::string half = "GET /parse/classes/Player HTTP/1.1\r\nHost: x\r\n";
        ::send(fd, half.data(), half.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        held.push_back(fd);
    }
    // A player's request is answered all the same.
    const Answer a = From(player, config_.playersUrl + "?limit=1", Headers(), "GET", "");
    EXPECT_EQ(a.status, 200) << a.body;
    // A half-sent head that the balancer took is answered and closed once its time is up.
    bool closed = false;
    if (!held.empty()) {
        pollfd p{held.front(), POLLIN, 0};
        char buf[256];
        closed = ::poll(&p, 1, 15000) > 0 && ::recv(held.front(), buf, sizeof buf, 0) >= 0;
    }
    for (int fd : held) ::close(fd);
    EXPECT_TRUE(closed) << "a half-sent request is not held open";
}

TEST_F(PlayerRules, AFloodOfRefusedRequestsLeavesTheLogAsItWas) {
    Record victim = Created("Flooded", 4, 100);
    const uintmax_t before = folder_.LogBytes();
    // Saves of another's record, reads that would add columns, closed routes, bodies past
    // the limit and bodies that are no JSON.
    const std::string base = config_.playersUrl.substr(0, config_.playersUrl.find("classes/"));
    std::vector<HttpRequest> refused;
    for (int i = 0; i < 2000; ++i) {
        switch (i % 5) {
            case 0:
                refused.push_back(PutRequest(victim.objectId, R"({"money":{"__op":"Increment","amount":-1}})"));
                break;
            case 1:
                refused.push_back({HttpMethod::Get, config_.playersUrl + "?include=*", Headers(), std::nullopt});
                break;
            case 2: refused.push_back({HttpMethod::Post, base + "classes/Cheat", Headers(), R"({"a":1})"}); break;
            case 3:
                refused.push_back(PutRequest(victim.objectId, R"({"nickname":")" + std::string(10000, 'x') + "\"}"));
                break;
            default: refused.push_back(PutRequest(victim.objectId, "{not json")); break;
        }
    }
    for (const HttpResponse& r : AllAtOnce(refused)) EXPECT_TRUE(r.status == 400 || r.status == 413) << r.status;
    EXPECT_LT(folder_.LogBytes() - before, 16u * 1024) << "2000 refusals";
}

TEST_F(PlayerRules, OnlyTheMasterKeyGivesGiftsForcesRestoresAndLiftsBans) {
    if (testing_support::MasterKey().empty()) GTEST_SKIP() << "no master key beside the configuration";
    Record p = Created("Banned", 5, 400);
    ASSERT_EQ(Put(p.objectId, R"({"isBanned":true,"bannedReason":"Money hack"})", true).status, 200);
    // The local copy follows the server's change, so `lifted` differs from the stored record in
    // the ban alone and the refusal can be put down to it.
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
    // The gift is taken in two saves. The first raises the coins from 400 to 650 while
    // `moneyExtra` still reads 250, and the second sets the gift to 0. The server has to accept
    // both steps in this order.
    paid.money += 250;
    paid.moneyTotal += 250;
    EXPECT_EQ(Put(p.objectId, Text(paid)).status, 200) << "the coins of the gift arrive";
    paid.moneyExtra = 0;
    EXPECT_EQ(Put(p.objectId, Text(paid)).status, 200) << "the gift is paid out";
    EXPECT_EQ(Text(OnServer(p)), Text(paid));
}

TEST_F(PlayerRules, CountersThatOnlyGrowNeverGoDown) {
    // Coins spent on boosters, then given back while the boosters stay; and the others.
    Record p = Created("Spender", 30, 20000, [](Record& r) { r.boughtPremium = 2; });
    Record bought = p;
    bought.money = 0;
    bought.moneySpent = 20000;
    bought.boosters = {60, 0, 0, 0};
    ASSERT_EQ(Put(p.objectId, Text(bought)).status, 200);
    struct Case {
        const char* what;
        std::function<void(Record&)> change;
    };
    const Case cases[] = {
        {"the coins spent given back", [](Record& r) { r.moneySpent = 0, r.money = 20000; }},
        {"the coins earned taken back", [](Record& r) { r.moneyTotal = 0, r.moneySpent = 0; }},
        {"a purchase undone", [](Record& r) { r.boughtPremium = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Put(p.objectId, With(bought, c.change)).status, 400);
    }
    EXPECT_EQ(Text(OnServer(p)), Text(bought));
}

TEST_F(PlayerRules, ARecordSavedBeforeTheBoardsWereRankedJoinsThemWhenTheServerStarts) {
    if (testing_support::MasterKey().empty()) GTEST_SKIP() << "no master key beside the configuration";
    Record old = Created("Old Timer", 7, 300);
    ASSERT_EQ(Put(old.objectId, R"({"rankLevel":{"__op":"Delete"},"rankEndless":{"__op":"Delete"}})", true).status,
              200);
    const std::string board =
        "?keys=nickname,level&order=-level&limit=1000&where={\"objectId\":\"" + old.objectId + "\"}";
    EXPECT_EQ(Json::parse(Get(board).body)["results"].size(), 0u) << "left off the boards, not sorted first";
    // A server starting on the database ranks it, in the background after its start.
    testing_support::PacedServer starting;
    ASSERT_EQ(starting.why(), "");
    size_t found = 0;
    for (int i = 0; i < 200 && !found; ++i) {
        found = Json::parse(Get(board).body)["results"].size();
        if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(Text(OnServer(old)), Text(old));
}

// ---- at a person's pace ---------------------------------------------------------------

// The same rules on a server for players, which lets a record grow no faster than a
// person plays (playSpeed 1): a save repeated many times a second grants nothing that the
// clock since the server first saw the record does not.
class PlayerRulesAtAPersonsPace : public PlayerRules {
protected:
    void SetUp() override {
        PlayerRules::SetUp();
        if (IsSkipped()) return;
        paced_ = std::make_unique<testing_support::PacedServer>();
        if (!paced_->why().empty()) GTEST_SKIP() << paced_->why();
        UseServer(paced_->config());
    }
    std::unique_ptr<testing_support::PacedServer> paced_;
};

TEST_F(PlayerRulesAtAPersonsPace, SavesInQuickSuccessionGrantNoGrowthBeyondTheClock) {
    using Clock = std::chrono::steady_clock;
    // The records fly the first ship: its top speed, a continue's stretch at it, and what a
    // mission with intact ice pays for it.
    const float ship = floemark::kShipStats[0].Speed;
    const double kilometresPerSecond = floemark::KilometresPerSecond(floemark::RigTopSpeed(ship), ship);
    const double continueSeconds =
        floemark::ContinueKilometres(floemark::RigTopSpeed(ship), ship) / kilometresPerSecond;
    const int shipPay = floemark::IntactIcePay(ship);
    struct Attack {
        const char* what;
        int saves;
        std::function<void(Record&, int)> step;  // the change of save n (from 1)
    };
    const Attack attacks[] = {
        {"a level more at every save", 12, [](Record& p, int) { ++p.level; }},
        {"an advert and a mission's pay more at every save", 60,
         [&](Record& p, int) {
             const int pay = floemark::AdvertReward(p.watchedAds) + shipPay + p.level + 1;
             p.money += pay;
             p.moneyTotal += pay;
             ++p.watchedAds;
         }},
        {"an hour of endless flight more at every save", 20,
         [&](Record& p, int) { p.levelendless += kilometresPerSecond * 3600; }},
        {"the pending gift counted at every save", 30,
         [](Record& p, int) {
             p.money += 1000;
             p.moneyTotal += 1000;
         }},
    };
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        const auto began = Clock::now();
        Record p = Created("Paced", 30, 500);
        if (std::string(a.what).find("gift") != std::string::npos) {
            ASSERT_EQ(Put(p.objectId, R"({"moneyExtra":1000})", true).status, 200);
            p.moneyExtra = 1000;
        }
        Record sent = p;
        for (int n = 1; n <= a.saves; ++n) {
            a.step(sent, n);
            Put(p.objectId, Text(sent));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        const Record now = OnServer(p);
        // What the clock allows since the record was first seen: no mission ends before a
        // continue's stretch is flown, and none after that in less than the flight of level
        // 30's length at top speed; one advert under way and one each 5 s; one endless run
        // of an hour begun before, and the run since; the gift once.
        const double flight = floemark::MissionKilometres(p.level) / kilometresPerSecond;
        const int levels = seconds < continueSeconds ? 0 : 1 + static_cast<int>((seconds - continueSeconds) / flight);
        const int adverts = 1 + static_cast<int>(seconds / 5);
        const int missionPay = shipPay + 2 * (p.level + levels + 1);
        EXPECT_LE(now.level, p.level + levels) << seconds << " s";
        EXPECT_LE(now.watchedAds, adverts) << seconds << " s";
        EXPECT_LE(now.moneyTotal,
                  p.moneyTotal + adverts * floemark::AdvertReward(adverts) + (levels + 2) * missionPay + p.moneyExtra)
            << seconds << " s";
        EXPECT_LE(now.levelendless, kilometresPerSecond * (3600 + seconds)) << seconds << " s";
    }
}

}  // namespace
