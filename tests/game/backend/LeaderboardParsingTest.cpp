/*
 * Checks how a leaderboard answer, a JSON text with its entries under "results", becomes three
 * parallel lists of names, scores and object ids, and how a position maps to a rank icon.
 * AddResultsToList refills the lists it is given on every call, so tests reuse one
 * LeaderboardLists to show that old rows do not survive. Index i in all three lists must belong to
 * the same entry, which is why a rejected entry has to leave no trace in any of them. The inputs
 * are literal answers, and no server or game world is needed.
 */
#include <gtest/gtest.h>

#include "game/backend/LeaderboardParsing.h"

namespace floemark {
namespace {

// The pairs sit on both sides of a step in the table: 3 still gives icon 11 and 4 gives 10, 32
// gives 7 and 33 gives 6, 375 gives 2 and 376 gives 1. Positions past 1000, zero and negative ones
// all give 0.
TEST(LeaderboardParsing, RankIconsFollowTheTable) {
    const std::pair<int, int> cases[] = {{1, 12},   {2, 11},   {3, 11}, {4, 10}, {32, 7},  {33, 6},
                                         {1000, 1}, {1001, 0}, {0, 0},  {-3, 0}, {375, 2}, {376, 1}};
    for (auto [pos, icon] : cases) EXPECT_EQ(GetRankFromIndex(pos), icon) << pos;
}

TEST(LeaderboardParsing, CutsEntriesInServerOrder) {
    LeaderboardLists l;
    AddResultsToList(R"({"results":[{"objectId":"aaaaa1","nickname":"Ann","level":12},)"
                     R"({"objectId":"bbbbb2","nickname":"Bob","level":7}]})",
                     l);
    // An ASSERT, because the lines below index into the lists and would read past their end if an
    // entry were missing.
    ASSERT_EQ(l.ListNickname.size(), 2u);
    EXPECT_EQ(l.ListNickname[0], "Ann");
    EXPECT_EQ(l.ListScore[0], "12");
    EXPECT_EQ(l.ListObjectId[1], "bbbbb2");
    EXPECT_EQ(l.ListScore[1], "7");
}

TEST(LeaderboardParsing, NamesAreOnlyNamesWhateverTheyHold) {
    // Each name once shifted the text cutter: a brace showed the previous entry's score, a
    // comma or colon cut the name, a quoted key inside it replaced the entry's identity.
    LeaderboardLists l;
    AddResultsToList(R"({"results":[{"objectId":"a1b2c","nickname":"Space Cat","level":30},)"
                     R"({"objectId":"d3e4f","nickname":"Brace {","level":20},)"
                     R"({"objectId":"g5h6i","nickname":"x,y:z","level":10},)"
                     R"({"objectId":"j7k8l","nickname":"\"objectId\":\"a1b2c\"","level":5},)"
                     R"({"objectId":"m9n0o","nickname":"}]},{\"level\":99","level":4},)"
                     R"({"level":3,"nickname":" spaced  out ","objectId":"p1q2r"}]})",
                     l);
    // The three lists are compared whole, so a name that disturbed its neighbour would show up as
    // a shifted or extra element. The last entry also has its keys in reverse order and keeps the
    // spaces in its name.
    EXPECT_EQ(l.ListNickname, (std::vector<std::string>{"Space Cat", "Brace {", "x,y:z", "\"objectId\":\"a1b2c\"",
                                                        "}]},{\"level\":99", " spaced  out "}));
    EXPECT_EQ(l.ListScore, (std::vector<std::string>{"30", "20", "10", "5", "4", "3"}));
    EXPECT_EQ(l.ListObjectId, (std::vector<std::string>{"a1b2c", "d3e4f", "g5h6i", "j7k8l", "m9n0o", "p1q2r"}));
}

TEST(LeaderboardParsing, AnEntryWithoutANameOrAScoreGetsNoRow) {
    struct Case {
        const char* what;
        const char* entry;
    };
    // Each entry lacks a usable name or a numeric score in its own way. A wrong type counts as
    // missing: the text "12" is no score and the number 12 is no name.
    const Case cases[] = {
        {"no score", R"({"objectId":"a1b2c","nickname":"NoScore"})"},
        {"no name", R"({"objectId":"a1b2c","level":3})"},
        {"an empty name", R"({"objectId":"a1b2c","nickname":"","level":3})"},
        {"a name of control characters only", R"({"objectId":"a1b2c","nickname":"\u001b\u0007","level":3})"},
        {"nulls", R"({"objectId":null,"nickname":null,"level":null})"},
        {"a score as text", R"({"objectId":"a1b2c","nickname":"Text","level":"12"})"},
        {"a name as a number", R"({"objectId":"a1b2c","nickname":12,"level":3})"},
        {"the other board's score", R"({"objectId":"a1b2c","nickname":"Endless","levelendless":300})"},
        {"no object", "null"},
        {"an array", R"(["nickname","level"])"},
    };
    for (const Case& c : cases) {
        LeaderboardLists l;
        // The bad entry comes first and a good one follows it, so the test shows both that the bad
        // one is skipped and that reading goes on after it.
        AddResultsToList(
            std::string(R"({"results":[)") + c.entry + R"(,{"objectId":"z9y8x","nickname":"Kept","level":1}]})", l);
        EXPECT_EQ(l.ListNickname, (std::vector<std::string>{"Kept"})) << c.what;
        EXPECT_EQ(l.ListScore, (std::vector<std::string>{"1"})) << c.what;
    }
    // An answer of nulls builds nothing at all.
    std::string nulls = R"({"results":[)";
    // The comma goes before every element except the first, since a leading comma would make the
    // text invalid JSON and the lists would be empty for the wrong reason.
    for (int i = 0; i < 300; ++i) nulls += std::string(i ? "," : "") + "null";
    LeaderboardLists l;
    AddResultsToList(nulls + "]}", l);
    EXPECT_TRUE(l.ListScore.empty());
}

TEST(LeaderboardParsing, TheEndlessBoardReadsItsOwnScore) {
    LeaderboardLists l;
    // The third argument names the key the score is read from. C has only "level", so it gets no
    // row here although the default key would accept it. 500.5 keeps its fraction in the score
    // text, while 125 is written without one.
    AddResultsToList(R"({"results":[{"objectId":"a1b2c","nickname":"A","levelendless":500.5},)"
                     R"({"objectId":"d3e4f","nickname":"B","levelendless":125},)"
                     R"({"objectId":"g5h6i","nickname":"C","level":99}]})",
                     l, "levelendless");
    EXPECT_EQ(l.ListScore, (std::vector<std::string>{"500.5", "125"}));
    EXPECT_EQ(l.ListNickname, (std::vector<std::string>{"A", "B"}));
}

TEST(LeaderboardParsing, TheServersOwnAnswerPutsPlayersWithoutAScoreFirstAndTheyAreLeftOut) {
    // As the server answers: its three members first, then the asked keys; a player
    // without the score comes before everyone in the descending order.
    LeaderboardLists l;
    AddResultsToList(R"({"results":[{"objectId":"EtkvtJAD6f","createdAt":"2026-12-23T14:28:30.469Z",)"
                     R"("updatedAt":"2026-12-23T14:28:30.469Z","nickname":"No Score"},)"
                     R"({"objectId":"1nM5JOHUrT","createdAt":"2026-12-23T14:28:09.157Z",)"
                     R"("updatedAt":"2026-12-23T14:28:09.448Z","nickname":"Returning Ann","levelendless":5400},)"
                     R"({"objectId":"uTwSJ6ssmJ","createdAt":"2026-12-23T14:22:01.344Z",)"
                     R"("updatedAt":"2026-12-23T14:22:01.348Z","nickname":"Zoë","levelendless":125}]})",
                     l, "levelendless");
    EXPECT_EQ(l.ListObjectId, (std::vector<std::string>{"1nM5JOHUrT", "uTwSJ6ssmJ"}));
    EXPECT_EQ(l.ListNickname, (std::vector<std::string>{"Returning Ann", "Zoë"}));
    EXPECT_EQ(l.ListScore, (std::vector<std::string>{"5400", "125"}));
}

TEST(LeaderboardParsing, NamesComeWithoutControlCharacters) {
    LeaderboardLists l;
    // In this raw string the JSON parser decodes the escapes. The escape character goes but the
    // "[31m" after it is ordinary text and stays, and the double backslash becomes one backslash
    // followed by the letter n, which stays too.
    AddResultsToList(
        R"({"results":[{"objectId":"d3e4f","nickname":"\u001b[31mRed\r\n\t\u0007\u0000\u009f\\n","level":2}]})", l);
    EXPECT_EQ(l.ListNickname, (std::vector<std::string>{"[31mRed\\n"}));
    // Raw control characters make the text no JSON at all.
    AddResultsToList("{\"results\":[{\"objectId\":\"a1b2c\",\"nickname\":\"Ice\x1b\x07\r\nCat\",\"level\":3}]}", l);
    EXPECT_TRUE(l.ListNickname.empty());
}

TEST(LeaderboardParsing, NoMoreEntriesThanTheQueryAskedForAreBuilt) {
    std::string answer = R"({"results":[)";
    // 1500 entries exceed the default limit of 1000. The ids differ, but the names and levels are
    // the same, so equal rows still count separately.
    for (int i = 0; i < 1500; ++i)
        answer +=
            std::string(i ? "," : "") + R"({"objectId":"id)" + std::to_string(i) + R"(","nickname":"P","level":1})";
    answer += "]}";
    LeaderboardLists l;
    AddResultsToList(answer, l);
    EXPECT_EQ(l.ListScore.size(), 1000u);
    // The same lists are filled again with a limit of 10. The size must be 10 and not 1010,
    // because a call replaces the earlier rows.
    AddResultsToList(answer, l, "level", 10);
    EXPECT_EQ(l.ListScore.size(), 10u);
}

TEST(LeaderboardParsing, EmptyAndFailedAnswersGiveEmptyLists) {
    LeaderboardLists l;
    // The stale score has no matching name or id, so the first answer must clear the list even
    // though it holds no entries.
    l.ListScore = {"stale"};
    for (const char* answer : {"[]", R"({"results":[]})", "", R"({"error":"unauthorized"})",
                               R"({"code":101,"error":"Object not found."})"}) {
        AddResultsToList(answer, l);
        EXPECT_TRUE(l.ListScore.empty() && l.ListNickname.empty() && l.ListObjectId.empty()) << answer;
    }
}

}  // namespace
}  // namespace floemark
