/*
 * Feeds answer texts to AddResultsToList and checks the three parallel lists it fills, where one
 * index means one player in ids, nicknames and scores. Scores stay text, just as the server wrote
 * them. Each call replaces what the lists held before. The mapping from a place on the board to a
 * rank icon is checked separately.
 */
#include <gtest/gtest.h>

#include "game/backend/LeaderboardParsing.h"

namespace floemark {
namespace {

TEST(LeaderboardParsing, RankIconsFollowTheTable) {
    // Most pairs sit on the edges of a band: 32 still gets icon 7 and 33 gets 6, 375 gets 2 and
    // 376 gets 1. Places past 1000 get 0, as do zero and negative ones.
    const std::pair<int, int> cases[] = {{1, 12},   {2, 11},   {3, 11}, {4, 10}, {32, 7},  {33, 6},
                                         {1000, 1}, {1001, 0}, {0, 0},  {-3, 0}, {375, 2}, {376, 1}};
    for (auto [pos, icon] : cases) EXPECT_EQ(GetRankFromIndex(pos), icon) << pos;
}

TEST(LeaderboardParsing, CutsEntriesInServerOrder) {
    LeaderboardLists l;
    AddResultsToList(R"({"results":[{"objectId":"aaaaa1","nickname":"Ann","level":12},)"
                     R"({"objectId":"bbbbb2","nickname":"Bob","level":7}]})",
                     l);
    ASSERT_EQ(l.ListNickname.size(), 2u);
    EXPECT_EQ(l.ListNickname[0], "Ann");
    EXPECT_EQ(l.ListScore[0], "12");
    EXPECT_EQ(l.ListObjectId[1], "bbbbb2");
    EXPECT_EQ(l.ListScore[1], "7");
}

TEST(LeaderboardParsing, NicknamesLoseBlanksAndStopAtAColonOrComma) {
    LeaderboardLists l;
    AddResultsToList(R"({"results":[{"objectId":"a1b2c","nickname":"Space Cat","level":3},)"
                     R"({"objectId":"d3e4f","nickname":"ab:cd","level":2},)"
                     R"({"objectId":"g5h6i","nickname":"x,y","level":1}]})",
                     l);
    ASSERT_EQ(l.ListNickname.size(), 3u);
    EXPECT_EQ(l.ListNickname[0], "SpaceCat");
    EXPECT_EQ(l.ListNickname[1], "ab");
    EXPECT_EQ(l.ListNickname[2], "x");
}

TEST(LeaderboardParsing, AnEntryWithoutAScoreRepeatsThePreviousOne) {
    LeaderboardLists l;
    AddResultsToList(R"({"results":[{"objectId":"a1b2c","nickname":"A","levelendless":500.0},)"
                     R"({"objectId":"d3e4f","nickname":"B"}]})",
                     l);
    // B has no score of its own but still gets a slot, so the lists stay equally long and their
    // indices keep matching.
    ASSERT_EQ(l.ListScore.size(), 2u);
    EXPECT_EQ(l.ListScore[0], "500.0");
    EXPECT_EQ(l.ListScore[1], "500.0");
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
                     l);
    // The first player has no earlier score to repeat and is missing from all three lists, so
    // index 0 is the second record in each.
    EXPECT_EQ(l.ListObjectId, (std::vector<std::string>{"1nM5JOHUrT", "uTwSJ6ssmJ"}));
    EXPECT_EQ(l.ListNickname, (std::vector<std::string>{"ReturningAnn", "Zoë"}));
    EXPECT_EQ(l.ListScore, (std::vector<std::string>{"5400", "125"}));
}

TEST(LeaderboardParsing, NamesComeWithoutControlCharactersRawOrEscaped) {
    LeaderboardLists l;
    // The first name holds real control bytes, while the raw string of the second keeps them as
    // JSON escapes.
    AddResultsToList(
        "{\"results\":[{\"objectId\":\"a1b2c\",\"nickname\":\"Ice\x1b\x07\r\nCat\",\"level\":3},"
        R"({"objectId":"d3e4f","nickname":"\u001b[31mRed\r\n\t\u0007\u0000\u009f\\n","level":2}]})",
        l);
    // Only the control characters go: "[31m" stays once its escape character is removed. The
    // doubled backslash before the last n is an escaped backslash, not a line break, so both
    // backslashes and the n remain.
    EXPECT_EQ(l.ListNickname, (std::vector<std::string>{"IceCat", "[31mRed\\\\n"}));
}

TEST(LeaderboardParsing, NoMoreEntriesThanTheQueryAskedForAreBuilt) {
    // One record whose nickname is made of entries, as a player could name himself.
    std::string answer = R"({"results":[{"objectId":"a1b2c","nickname":")";
    // Braces and field names inside the quoted nickname count as entries too, so this one record
    // would give thousands without a limit.
    for (int i = 0; i < 5000; ++i) answer += "{nickname:x,level:1,";
    answer += R"(","level":3}]})";
    LeaderboardLists l;
    AddResultsToList(answer, l);
    EXPECT_EQ(l.ListScore.size(), 1000u);
    // The lists still hold 1000 entries here; ending at 10 shows that the call starts afresh.
    AddResultsToList(answer, l, 10);
    EXPECT_EQ(l.ListScore.size(), 10u);
}

TEST(LeaderboardParsing, EmptyAndFailedAnswersGiveEmptyLists) {
    LeaderboardLists l;
    // A leftover score makes sure that an answer without entries also clears the lists.
    l.ListScore = {"stale"};
    for (const char* answer : {"[]", R"({"results":[]})", "", R"({"error":"unauthorized"})",
                               R"({"code":101,"error":"Object not found."})"}) {
        AddResultsToList(answer, l);
        EXPECT_TRUE(l.ListScore.empty() && l.ListNickname.empty() && l.ListObjectId.empty()) << answer;
    }
}

}  // namespace
}  // namespace floemark
