// Both leaderboards from the local Parse Server named by $FLOEMARK_TEST_CONFIG: the game's
// own queries, cut by the board's text cutter, against the same answer read as JSON.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Device.h"
#include "engine/platform/RecordJson.h"
#include "game/record/PlayerText.h"
#include "game/ui/Leaderboard.h"
#include "support/LocalServer.h"
#include "support/ServerDevice.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::GameTestWorld;

class BoardsOnServer : public testing_support::ServerDevice {
protected:
    void SetUp() override {
        OpenDevice("floemark-boards-");
        if (IsSkipped()) return;
        Platform::store().SetInt(Global::kIntroKey, 1);
        if (Get("?limit=1") == "[]") GTEST_SKIP() << "the local server does not answer: scripts/backend start";
    }
    static std::string Get(const std::string& query) {
        auto t = Parse::Request::Get(query);
        Platform::http().WaitIdle();
        return t.Result();
    }
    // A player whose progress the server has watched long enough to rank it as it is.
    std::string Create(const std::string& nickname, int level, double endless) {
        Global::Player p;
        p.deviceId = "board test " + engine::Device::NewUuid();
        p.nickname = nickname;
        p.level = level;
        p.levelendless = endless;
        auto t = Parse::Request::Send(p);
        Platform::http().WaitIdle();
        Global::Player made;
        engine::RecordJson::Read(t.Result(), made);
        if (!made.objectId.empty()) {
            EXPECT_TRUE(testing_support::SeasonRecord(Platform::config(), made.objectId));
        }
        return made.objectId;
    }
    // A change made on the server's side with the master key.
    static engine::HttpResponse AsServer(engine::HttpMethod method, const std::string& url, const std::string& body) {
        auto t = Platform::http().Send(
            {method, url, testing_support::MasterHeaders(Parse::Instance->AppKey, Parse::Instance->MasterKey), body});
        Platform::http().WaitIdle();
        return t.Result();
    }
};

TEST_F(BoardsOnServer, EveryEntryIsReadAsTheServersJsonHoldsItWhateverItsName) {
    const std::string tag = engine::Device::NewUuid().substr(0, 6);
    const std::string first = Create("Board A " + tag, 60, 7000.5), second = Create("Board B " + tag, 60, 6000);
    // Names with the characters a text cutter stops at, one just above the other.
    const std::vector<std::string> steering = {"Brace { " + tag, "Comma , " + tag, "\"objectId\":\"" + tag + "\"",
                                               "Null:null}" + tag};
    std::vector<std::string> steeringIds;
    for (size_t i = 0; i < steering.size(); ++i) steeringIds.push_back(Create(steering[i], 59, 5999 - double(i)));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // A record the server has not ranked (one saved before the server ranked its players):
    // it is left off the boards until its next save, rather than sorted first.
    if (testing_support::MasterKey().empty()) GTEST_SKIP() << "no master key beside the configuration";
    engine::HttpResponse bare = AsServer(
        engine::HttpMethod::Post, Parse::Instance->ServerIP,
        R"({"nickname":"No Score )" + tag + R"(","deviceId":"board test bare )" + engine::Device::NewUuid() + R"("})");
    ASSERT_EQ(bare.status, 201) << bare.body;
    const std::string bareId = nlohmann::json::parse(bare.body).value("objectId", "");
    ASSERT_EQ(AsServer(engine::HttpMethod::Put, Parse::Instance->ServerIP + "/" + bareId,
                       R"({"rankLevel":{"__op":"Delete"},"rankEndless":{"__op":"Delete"}})")
                  .status,
              200);
    // The boards' queries narrowed to this test's records: a server kept between runs holds
    // more players than one page of a board.
    std::vector<std::string> ours = steeringIds;
    ours.insert(ours.end(), {first, second, bareId});
    std::string these = "?where={\"objectId\":{\"$in\":[";
    for (const std::string& id : ours) these += (id == ours.front() ? "\"" : ",\"") + id + "\"";
    these += "]}}&";
    struct Board {
        const char* query;
        const char* key;
    };
    for (Board b : {Board{"keys=nickname,level&order=-level&limit=1000", "level"},
                    Board{"keys=nickname,levelendless&order=-levelendless&limit=1000", "levelendless"}}) {
        SCOPED_TRACE(b.key);
        std::string answer = Get(these + b.query);
        LeaderboardLists lists;
        AddResultsToList(answer, lists, b.key);
        auto json = nlohmann::json::parse(answer);
        // Every entry with a name and a score, in the server's order, with its name as
        // the server keeps it (spaces and all) and its score.
        std::vector<size_t> found;
        for (auto& r : json["results"]) {
            if (!r.contains(b.key) || !r.contains("nickname") || !r["nickname"].is_string() ||
                r["nickname"].get<std::string>().empty())
                continue;
            std::string id = r["objectId"];
            auto at = std::find(lists.ListObjectId.begin(), lists.ListObjectId.end(), id);
            ASSERT_NE(at, lists.ListObjectId.end()) << id;
            size_t i = static_cast<size_t>(at - lists.ListObjectId.begin());
            EXPECT_EQ(lists.ListNickname[i], ShownName(r["nickname"].get<std::string>()));
            EXPECT_EQ(lists.ListScore[i], r[b.key].dump());
            if (!found.empty()) {
                EXPECT_GT(i, found.back()) << "in the server's order";
            }
            found.push_back(i);
        }
        EXPECT_EQ(found.size(), lists.ListScore.size()) << "no row for anything else";
        EXPECT_GE(found.size(), 6u);
        for (size_t n = 0; n < steering.size(); ++n) {
            auto at = std::find(lists.ListObjectId.begin(), lists.ListObjectId.end(), steeringIds[n]);
            ASSERT_NE(at, lists.ListObjectId.end()) << steering[n];
            const size_t i = static_cast<size_t>(at - lists.ListObjectId.begin());
            EXPECT_EQ(lists.ListNickname[i], steering[n]);
            EXPECT_EQ(lists.ListScore[i], std::string(b.key) == "level" ? "59" : std::to_string(5999 - n));
        }
        ASSERT_FALSE(json["results"].empty());
        for (auto& r : json["results"]) {
            EXPECT_TRUE(r.contains(b.key)) << r.dump();
            EXPECT_NE(r["objectId"], bareId);
        }
        for (const std::string& score : lists.ListScore) EXPECT_FALSE(score.empty()) << "every entry has a score";
        auto a = std::find(lists.ListObjectId.begin(), lists.ListObjectId.end(), first);
        auto c = std::find(lists.ListObjectId.begin(), lists.ListObjectId.end(), second);
        ASSERT_NE(a, lists.ListObjectId.end());
        ASSERT_NE(c, lists.ListObjectId.end());
        if (std::string(b.key) == "levelendless") {
            EXPECT_LT(a, c);
            EXPECT_EQ(lists.ListScore[static_cast<size_t>(a - lists.ListObjectId.begin())], "7000.5");
        }
    }
    // None of them is left behind on the boards of a server kept between runs.
    testing_support::RemovePlayers(Parse::Instance->ServerIP, Parse::Instance->AppKey, Parse::Instance->MasterKey,
                                   ours);
}

TEST_F(BoardsOnServer, WithNetworkTheNoInternetNoteHidesItself) {
    engine::GameObject* note = nullptr;
    {
        engine::Scene::BuildScope build(w_->world.scene);
        note = &w_->world.scene.CreateObject("LeaderboardNoInternetText");
        note->SetActive(false);
        note->AddComponent<LeaderboardNoInternetText>();
    }
    note->SetActive(true);
    EXPECT_FALSE(note->activeSelf());
}

}  // namespace
}  // namespace floemark
