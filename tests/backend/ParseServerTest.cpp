// The game's exchanges with the real local Parse Server (scripts/backend start): the
// player record's text goes in and comes back as the game reads it, the statistics object
// announces the version, failures keep their kinds, and the class permissions hold.
//
// The server is found through the configuration file named by $FLOEMARK_TEST_CONFIG
// (build/backend/floemark.json, written by scripts/backend start).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/platform/CurlHttp.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/RecordJson.h"
#include "support/LocalServer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The player record as the game keeps it: its 20 keys in order.
struct Player {
    // objectId stays empty until the server has given the record an identity.
    std::string objectId, compareDate, nickname, deviceId;
    int money = 0, moneyTotal = 0, moneySpent = 0, level = 0;
    double levelendless = 0;
    std::vector<int> boosters{0, 0, 0, 0};
    std::string lang = "en";
    int shipSelected = 0;
    std::vector<int> shipUnlocked{0, 0, 0, 0};
    bool isBanned = false;
    std::string bannedReason;
    bool forceCloudUpdate = false;
    int watchedAds = 0, boughtPremium = 0, moneyExtra = 0;
    std::string version;

    // One list of names serves both writing and reading. A member left out here would be neither
    // sent nor read back, and the tests that compare written records would not notice it.
    template <class V>
    void VisitFields(V&& v) {
        v("objectId", objectId);
        v("compareDate", compareDate);
        v("nickname", nickname);
        v("deviceId", deviceId);
        v("money", money);
        v("moneyTotal", moneyTotal);
        v("moneySpent", moneySpent);
        v("level", level);
        v("levelendless", levelendless);
        v("boosters", boosters);
        v("lang", lang);
        v("shipSelected", shipSelected);
        v("shipUnlocked", shipUnlocked);
        v("isBanned", isBanned);
        v("bannedReason", bannedReason);
        v("forceCloudUpdate", forceCloudUpdate);
        v("watchedAds", watchedAds);
        v("boughtPremium", boughtPremium);
        v("moneyExtra", moneyExtra);
        v("version", version);
    }
};

// What the game does with a query answer before reading it as one record.
std::string Unwrapped(std::string text) {
    // Each piece is cut wherever it occurs until none is left: {"results":[{"level":1}]} becomes
    // {"level":1}, and an empty result list becomes an empty string. Values in the record must
    // therefore not hold either piece themselves.
    for (const std::string cut : {"{\"results\":[", "]}"})
        for (size_t at; (at = text.find(cut)) != std::string::npos;) text.erase(at, cut.size());
    return text;
}

// The suite shares one configuration and one client. Whether the server can be used is found out
// once, before the first test; the reason is kept in skipReason_, and each test's SetUp turns it
// into a skip.
class ParseServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* path = std::getenv("FLOEMARK_TEST_CONFIG");
        // A variable set to nothing counts as not set.
        if (!path || !*path) {
            skipReason_ =
                "FLOEMARK_TEST_CONFIG is not set: start the local server with scripts/backend start and "
                "export FLOEMARK_TEST_CONFIG=build/backend/floemark.json";
            return;
        }
        config_ = GameConfig::Load(path);
        if (!config_.hasServer()) {
            skipReason_ = std::string("no server in ") + path + " (is the local server started?)";
            return;
        }
        http_ = std::make_unique<CurlHttp>();
        // The statistics object is asked for because its address comes complete from the
        // configuration, with no player needed first.
        auto probe = http_->Get(config_.statisticsUrl + "/" + config_.statisticsId, Headers());
        http_->WaitIdle();
        // ok() speaks of the exchange, not of the status: a 404 passes here too, so the probe
        // shows only that something answers.
        if (!probe.Result().ok())
            skipReason_ = "the local server does not answer (" + probe.Result().errorText + "): scripts/backend start";
    }
    // Frees the client while the suite ends rather than at program exit. When setup stopped early
    // there is no client, and the reset does nothing.
    static void TearDownTestSuite() { http_.reset(); }

    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    }

    static std::vector<HttpHeader> Headers() {
        // Only the application's ordinary keys are sent, never the master key, so the class
        // permissions apply to every request made with these headers.
        return {{"X-Parse-Application-Id", config_.applicationId}, {"X-Parse-REST-API-Key", config_.restKey}};
    }
    static HttpResponse Answer(Task<HttpResponse> t) {
        // Waits for everything outstanding on the shared client, not just this task, before the
        // result is read.
        http_->WaitIdle();
        return t.Result();
    }
    // No body at all is the default, for GET and DELETE; that is kept apart from a body that is
    // present but empty.
    static HttpResponse Exchange(HttpMethod method, const std::string& url, std::optional<std::string> body = {}) {
        return Answer(http_->Send(HttpRequest{method, url, Headers(), std::move(body)}));
    }

    // A new player of a device of its own, created on the server as the game creates one.
    Player Created(const std::string& nickname = "Pilot") {
        Player p;
        // The fresh identifier makes a look-up by device find this record alone, even on a server
        // that still holds players of earlier runs.
        p.deviceId = "backend test " + Device::NewUuid();
        p.nickname = nickname;
        p.compareDate = "03/15/2024 14:05:09";
        p.level = 1;
        p.version = Device::versionString();
        HttpResponse r = Exchange(HttpMethod::Post, config_.playersUrl, RecordJson::Write(p));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns a Player.
        EXPECT_EQ(r.status, 201) << r.body;
        Player made;
        EXPECT_TRUE(RecordJson::Read(r.body, made)) << r.body;
        EXPECT_GE(made.objectId.size(), 5u) << r.body;
        // Only the identity is taken from the answer. The rest stays as it was sent, so a caller
        // can compare p with what the server gives back later.
        p.objectId = made.objectId;
        return p;
    }

    static inline GameConfig config_;
    static inline std::unique_ptr<CurlHttp> http_;
    static inline std::string skipReason_;
};

// http, url and headers must be filled in before the routine starts. answer stays empty until the
// awaited exchange is over and the routine has gone on, which is how the test tells that it was
// resumed.
struct Looker : Component {
    Http* http = nullptr;
    std::string url;
    std::vector<HttpHeader> headers;
    std::optional<HttpResponse> answer;
    Routine LookRoutine() { answer = co_await http->Get(url, headers); }
};

TEST_F(ParseServer, FindsTheCreatedPlayerByAWhereQueryOfQuotesBracesAndBlanks) {
    Player p = Created("Ann \"{Ice}\" " + Device::NewUuid().substr(0, 8));
    // The device look-up as the game writes it, unencoded, awaited by a routine.
    testing_support::TestWorld w;
    auto& look = w.scene.CreateObject("looker").AddComponent<Looker>();
    look.http = http_.get();
    // The quotes, braces and the blanks inside the device id go in raw; making them fit for a
    // request is left to the client.
    look.url = config_.playersUrl + "?where={\"deviceId\":\"" + p.deviceId + "\"}";
    look.headers = Headers();
    look.StartRoutine(look.LookRoutine());
    // Two stages: the client finishes the exchange, then one step of the world lets the waiting
    // routine go on and store the answer.
    http_->WaitIdle();
    w.Step();
    ASSERT_TRUE(look.answer);
    const std::string& text = look.answer->body;
    EXPECT_EQ(look.answer->status, 200);
    // rfind from position 0 can match only at the start, so this is a test for a prefix. Together
    // with the next line it fixes the wrapper that Unwrapped takes off.
    EXPECT_EQ(text.rfind("{\"results\":[{", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 3), "}]}") << text;
    Player found;
    ASSERT_TRUE(RecordJson::Read(Unwrapped(text), found)) << text;
    // Comparing the written texts compares all 20 fields at once. What the server adds of its own,
    // such as its timestamps, has no member in Player and drops out.
    EXPECT_EQ(RecordJson::Write(found), RecordJson::Write(p)) << "the record comes back as it was sent";

    // A value holding escaped quotes and braces of its own.
    std::string where = "{\"nickname\":\"" + std::string("Ann \\\"{Ice}\\\" ") + p.nickname.substr(12) + "\"}";
    // The fixed start of the name, Ann "{Ice}" with its closing blank, is 12 characters long, so
    // substr(12) leaves the 8 characters of the identifier. In the query the two quotes are
    // escaped, as they stand inside a JSON string.
    HttpResponse byName = Exchange(HttpMethod::Get, config_.playersUrl + "?where=" + where);
    Player named;
    ASSERT_TRUE(RecordJson::Read(Unwrapped(byName.body), named)) << byName.body;
    EXPECT_EQ(named.objectId, p.objectId);

    HttpResponse none =
        Exchange(HttpMethod::Get, config_.playersUrl + "?where={\"deviceId\":\"nobody " + Device::NewUuid() + "\"}");
    // A look-up without a match is a success with an empty list, not an error.
    EXPECT_EQ(none.body, "{\"results\":[]}");
}

TEST_F(ParseServer, UpdatesThePlayerFromItsRecordText) {
    Player p = Created();
    p.level = 12;
    // A whole number in a double field: it has to come back so that it is written as the same
    // text, or the comparison below fails.
    p.levelendless = 125;
    p.money = p.moneyTotal = 900;
    p.boosters = {3, 0, 1, 2};
    // A letter outside ASCII, to show that the name's bytes survive the way there and back.
    p.nickname = "Zoë";
    HttpResponse put = Exchange(HttpMethod::Put, config_.playersUrl + "/" + p.objectId, RecordJson::Write(p));
    EXPECT_EQ(put.status, 200) << put.body;

    // The device's own look-up gives the whole record back.
    HttpResponse got = Exchange(HttpMethod::Get, config_.playersUrl + "?where={\"deviceId\":\"" + p.deviceId + "\"}");
    ASSERT_EQ(got.status, 200) << got.body;
    Player back;
    ASSERT_TRUE(RecordJson::Read(Unwrapped(got.body), back)) << got.body;
    EXPECT_EQ(RecordJson::Write(back), RecordJson::Write(p));

    // The leaderboard's query sees the new level (narrowed to this record: a server kept
    // between runs holds more players than one page of the board).
    HttpResponse board = Exchange(HttpMethod::Get, config_.playersUrl + "?where={\"objectId\":\"" + p.objectId +
                                                       "\"}&keys=nickname,level&order=-level&limit=1000");
    // The answer is searched as text. Since the query admits one record only, a level found in it
    // can belong to no other player.
    EXPECT_NE(board.body.find("\"objectId\":\"" + p.objectId + "\""), std::string::npos) << board.body;
    EXPECT_NE(board.body.find("\"level\":12"), std::string::npos) << board.body;
}

TEST_F(ParseServer, StatisticsAnnounceTheVersionAsTheFourthMember) {
    // Parse Server sends objectId, createdAt and updatedAt even when keys names only version,
    // which makes version the fourth member.
    HttpResponse r = Exchange(HttpMethod::Get, config_.statisticsUrl + "/" + config_.statisticsId + "?keys=version");
    ASSERT_EQ(r.status, 200) << r.body;
    // The game's reading: the fourth comma-separated piece, then its fourth quote-separated one.
    auto pieces = [](const std::string& s, char sep) {
        // Starts with one empty piece, so n separators give n + 1 pieces and neighbouring
        // separators give an empty one: "a,,b" splits into "a", "" and "b".
        std::vector<std::string> out(1);
        for (char c : s) {
            if (c == sep) out.emplace_back();
            else out.back().push_back(c);
        }
        return out;
    };
    auto members = pieces(r.body, ',');
    ASSERT_GE(members.size(), 4u) << r.body;
    EXPECT_EQ(members[3].rfind("\"version\":\"", 0), 0u) << r.body;
    auto quoted = pieces(members[3], '"');
    // Split at its quotes, "version":"12" gives an empty piece, version, a colon, 12 and whatever
    // follows, so the number is at index 3.
    ASSERT_GE(quoted.size(), 4u) << r.body;
    // Checked separately because the digit test on the next line also passes for an empty string.
    EXPECT_FALSE(quoted[3].empty());
    EXPECT_EQ(quoted[3].find_first_not_of("0123456789"), std::string::npos) << r.body;
    // With this variable set, the announced version is not compared with the program's own; the
    // checks of its form above still hold.
    if (!std::getenv("FLOEMARK_BACKEND_VERSION")) {
        EXPECT_EQ(quoted[3], Device::versionString());
    }
}

TEST_F(ParseServer, AnErrorStatusComesBackAsTextWithItsStatus) {
    HttpResponse r = Exchange(HttpMethod::Get, config_.playersUrl + "/NoSuchPlayer");
    // The exchange itself succeeded, so ok() is true; the failure is to be read from the status
    // and the body.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "{\"code\":101,\"error\":\"Object not found.\"}");
}

TEST_F(ParseServer, APortNobodyListensOnIsAConnectionFailure) {
    // The server's own address with a port taken and let go again by this test.
    CurlHttp http;
    // This goes through a client made for this test, so the failure does not touch the one the
    // suite shares.
    auto t = http.Get(testing_support::LoopbackPort(false).Url("/parse/classes/Player"), Headers());
    http.WaitIdle();
    // The kind of error is what is tested; its text serves only as the message when the kind
    // differs.
    EXPECT_EQ(t.Result().error, HttpError::ConnectFailed) << t.Result().errorText;
}

TEST_F(ParseServer, FiftyConcurrentRequestsAreAllAnswered) {
    Player p = Created();
    std::vector<Task<HttpResponse>> tasks;
    for (int i = 0; i < 50; ++i) {
        // Even numbers look the player up by device and odd ones by identity, 25 of each, so two
        // forms of request are under way together.
        std::string query = i % 2 ? "/" + p.objectId : "?where={\"deviceId\":\"" + p.deviceId + "\"}";
        tasks.push_back(http_->Get(config_.playersUrl + query, Headers()));
    }
    // Nothing is waited for until all 50 have been handed over; waiting inside the loop would send
    // them one after another.
    http_->WaitIdle();
    for (size_t i = 0; i < tasks.size(); ++i) {
        // Stops the test before a result is read that has not arrived.
        ASSERT_TRUE(tasks[i].Ready());
        const HttpResponse& r = tasks[i].Result();
        EXPECT_EQ(r.status, 200) << i << ": " << r.errorText << r.body;
        // Both forms of answer, the list and the single record, hold the identity, so one search
        // fits both and shows that no answer was swapped for another's.
        EXPECT_NE(r.body.find(p.objectId), std::string::npos) << i;
    }
}

TEST_F(ParseServer, ClassPermissionsRefuseDeletingAddingColumnsAndWritingStatistics) {
    Player p = Created();
    const std::string refused = "{\"code\":119,\"error\":\"Permission denied\"}";
    HttpResponse del = Exchange(HttpMethod::Delete, config_.playersUrl + "/" + p.objectId);
    EXPECT_EQ(del.body, refused);
    // The refusal text alone would not prove that the record was kept, so it is fetched again.
    EXPECT_EQ(Exchange(HttpMethod::Get, config_.playersUrl + "/" + p.objectId).status, 200)
        << "the player is still there";

    // A column of one's own is refused by the save rules before it could be added.
    HttpResponse column = Exchange(HttpMethod::Put, config_.playersUrl + "/" + p.objectId,
                                   "{\"deviceId\":\"" + p.deviceId + "\",\"cheat\":1}");
    // The whole text is compared because it names the refused column, which tells this refusal
    // from the general one above.
    EXPECT_EQ(column.body, R"({"code":119,"error":"cheat is not the game's to write."})");
    // The record is read back to show that the refused column was not stored along with the
    // permitted deviceId.
    EXPECT_EQ(Exchange(HttpMethod::Get, config_.playersUrl + "?where={\"deviceId\":\"" + p.deviceId + "\"}")
                  .body.find("cheat"),
              std::string::npos);
    HttpResponse statistics =
        Exchange(HttpMethod::Put, config_.statisticsUrl + "/" + config_.statisticsId, "{\"version\":\"999\"}");
    // Only success is ruled out here; which refusal the server chooses is left open and shown in
    // the message.
    EXPECT_NE(statistics.status, 200) << statistics.body;
    HttpResponse made = Exchange(HttpMethod::Post, config_.statisticsUrl, "{\"version\":\"999\"}");
    // 201 is the status of a created object, so creating is ruled out by it as changing was by
    // 200.
    EXPECT_NE(made.status, 201) << made.body;
}

}  // namespace
