/*
 * Checks the path between player records and the backend's JSON: reading an answer into a
 * Global::Player, telling an empty answer from a filled one, and building requests. A record
 * arrives wrapped in "results", and reading one changes just the members the answer names. The
 * answer "[]" stands for nothing received, both as a request's result without a connection and as
 * input to the readers. The request tests build a GameTestWorld first, because it supplies the
 * Parse object and the player they use.
 */
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

// The same player goes through all the calls, so its earlier values prove that a refused answer
// changed nothing. No results, a bare array and two records are all refused; the two-record case
// is seen by objectId staying empty.
TEST(Parse, AnswerToRecordTakesOneWrappedObjectAndNothingElse) {
    Global::Player p;
    p.level = 9;
    p.nickname = "keep";
    Parse::FromParseResponseToJson(R"({"results":[]})", p);
    EXPECT_EQ(p.level, 9);
    Parse::FromParseResponseToJson("[]", p);
    EXPECT_EQ(p.level, 9);
    Parse::FromParseResponseToJson(R"({"results":[{"objectId":"a"},{"objectId":"b"}]})", p);
    EXPECT_TRUE(p.objectId.empty());
    Parse::FromParseResponseToJson(R"({"results":[{"objectId":"xyz12","level":12}]})", p);
    EXPECT_EQ(p.objectId, "xyz12");
    EXPECT_EQ(p.level, 12);
    // The accepted answer has no nickname, so the one set at the start must survive.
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
    // The tasks must be ready as soon as they are created, since no frame is stepped here to let
    // them finish.
    for (auto task : {Parse::Request::Get("?x"), Parse::Request::Send(w.player()),
                      Parse::Request::Update(w.player(), "abcde"), Parse::GetVersion()}) {
        EXPECT_TRUE(task.Ready());
        EXPECT_EQ(task.Result(), "[]");
    }
}

TEST(Parse, RequestsCarryTheTwoHeadersAndTheirMethod) {
    testing_support::GameTestWorld w;
    // The keys are set before the request is built, because their values are copied into its
    // headers and checked there.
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

TEST(Parse, AnAnswerIsEmptyOnlyWhenItsResultsAre) {
    struct Case {
        const char* answer;
        bool empty;
    };
    // Spaces inside the wrapper do not matter, and an object without "results" counts as filled
    // even if one of its values is the text "[]".
    const Case cases[] = {
        {"[]", true},
        {"", true},
        {R"({"results":[]})", true},
        {R"({ "results" : [ ] })", true},
        {R"({"results":[{"objectId":"a"}]})", false},
        // Brackets inside a name are a name.
        {R"({"results":[{"objectId":"abcde","nickname":"Ace[]"}]})", false},
        {R"({"nickname":"[]"})", false},
        {R"({"objectId":"abcde","createdAt":"2024-03-15T10:00:00.000Z"})", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse::IsEmptyAnswer(c.answer), c.empty) << c.answer;
}

TEST(Parse, NamesInAnAnswerAreOnlyNames) {
    // Texts that look like the wrapper, brackets or keys inside a record's values.
    const char* names[] = {"Ace[]", R"({"results":[)", "]}", R"(\"objectId\":\"x\")", "a,b{c}", "[]"};
    // Each name makes a round trip through RecordJson::Write and back. The fourth name really
    // contains backslashes, being a raw string, so both they and the quotes must be escaped on
    // writing and restored on reading.
    for (const char* name : names) {
        Global::Player sent;
        sent.objectId = "own12";
        sent.nickname = name;
        sent.level = 7;
        const std::string answer = R"({"results":[)" + engine::RecordJson::Write(sent) + "]}";
        Global::Player p;
        Parse::FromParseResponseToJson(answer, p);
        EXPECT_EQ(p.nickname, sent.nickname) << answer;
        EXPECT_EQ(p.objectId, "own12") << answer;
        EXPECT_EQ(p.level, 7) << answer;
    }
}

}  // namespace
}  // namespace floemark
