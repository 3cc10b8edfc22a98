/*
 * Checks how an answer from the server is read into a player's record, when an answer counts as
 * empty, and how requests are built or withheld. The reading cases are plain calls on a local
 * record. The request cases first build a GameTestWorld and then either lower the shared
 * connection flag or set the keys that the request must carry.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

TEST(Parse, AnswerToRecordTakesOneWrappedObjectAndNothingElse) {
    Global::Player p;
    p.level = 9;
    p.nickname = "keep";
    // Level and nickname are filled beforehand, so a rejected answer shows as an untouched record.
    // An empty list and a bare "[]" must both leave the level at 9.
    Parse::FromParseResponseToJson(R"({"results":[]})", p);
    EXPECT_EQ(p.level, 9);
    Parse::FromParseResponseToJson("[]", p);
    EXPECT_EQ(p.level, 9);
    Parse::FromParseResponseToJson(R"({"results":[{"objectId":"a"},{"objectId":"b"}]})", p);
    EXPECT_TRUE(p.objectId.empty());
    // Only columns present in the answer are written: the level goes from 9 to 12, while the
    // nickname, absent here, stays.
    Parse::FromParseResponseToJson(R"({"results":[{"objectId":"xyz12","level":12}]})", p);
    EXPECT_EQ(p.objectId, "xyz12");
    EXPECT_EQ(p.level, 12);
    EXPECT_EQ(p.nickname, "keep");
}

TEST(Parse, ARecordWhoseLastColumnIsAnArrayIsReadWhole) {
    // The server ends such a record with "]}" of its own, right before the wrapper's.
    Global::Player p;
    Parse::FromParseResponseToJson(R"({"results":[{"objectId":"ZIPzbUFnkk","createdAt":"2026-12-23T14:29:00.692Z",)"
                                   R"("nickname":"Arr","level":3,"shipUnlocked":[1,0,0,0]}]})",
                                   p);
    EXPECT_EQ(p.objectId, "ZIPzbUFnkk");
    EXPECT_EQ(p.level, 3);
    EXPECT_EQ(p.shipUnlocked, (std::vector<int>{1, 0, 0, 0}));
}

TEST(Parse, WithTheFlagDownNothingIsSentAndEveryOperationYieldsEmpty) {
    testing_support::GameTestWorld w;
    Parse::isInternetAvailable = false;
    for (auto task : {Parse::Request::Get("?x"), Parse::Request::Send(w.player()),
                      Parse::Request::Update(w.player(), "abcde"), Parse::GetVersion()}) {
        // No frame is stepped before this check, so each task must already be complete when it is
        // returned.
        EXPECT_TRUE(task.Ready());
        EXPECT_EQ(task.Result(), "[]");
    }
}

TEST(Parse, RequestsCarryTheTwoHeadersAndTheirMethod) {
    testing_support::GameTestWorld w;
    w.parse->AppKey = "app";
    w.parse->MasterKey = "rest";
    auto r = Parse::Request::GetHttpRequestMessage("PUT", "http://127.0.0.1/x");
    EXPECT_EQ(r.method, engine::HttpMethod::Put);
    ASSERT_EQ(r.headers.size(), 2u);
    EXPECT_EQ(r.headers[0].name, "X-Parse-Application-Id");
    EXPECT_EQ(r.headers[0].value, "app");
    EXPECT_EQ(r.headers[1].name, "X-Parse-REST-API-Key");
    EXPECT_EQ(r.headers[1].value, "rest");
}

TEST(Parse, AnAnswerCountsAsEmptyWhereverItHoldsTheTwoCharacters) {
    EXPECT_TRUE(Parse::IsEmptyAnswer("[]"));
    EXPECT_TRUE(Parse::IsEmptyAnswer(R"({"results":[]})"));
    EXPECT_TRUE(Parse::IsEmptyAnswer(R"({"nickname":"[]"})"));
    EXPECT_FALSE(Parse::IsEmptyAnswer(R"({"results":[{"objectId":"a"}]})"));
}

}  // namespace
}  // namespace floemark
