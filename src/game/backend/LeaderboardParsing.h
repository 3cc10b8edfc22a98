// Reading a leaderboard answer from its JSON, and the rank icon of a position.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace floemark {

struct LeaderboardLists {
    std::vector<std::string> ListObjectId;
    std::vector<std::string> ListScore;
    std::vector<std::string> ListNickname;
};

// The rank icon index (0..12) for a 1-based position; 0 outside 1..1000.
int GetRankFromIndex(int index);

// The most entries a board asks the server for, and the most it builds.
inline constexpr int kBoardLimit = 1000;

// Replaces the three lists with the entries of `result`, the server's {"results":[...]}
// read as JSON, in the server's order, at most `limit` of them. Each entry is one object
// of the results: its "nickname" (a text, as the player typed it, spaces kept, without
// control characters and at most kNicknameShownCharacters long), its score under
// `scoreKey` ("level" or "levelendless", a number) and its "objectId". An entry without a
// name or a score (players the server has no score for, nulls, values of another kind)
// gets no row. Whatever a name holds, it is only ever a name. An answer that is not such
// an object (the failed exchange's "[]", an error, a web page) gives empty lists.
void AddResultsToList(std::string_view result, LeaderboardLists& data, std::string_view scoreKey = "level",
                      size_t limit = kBoardLimit);

}  // namespace floemark
