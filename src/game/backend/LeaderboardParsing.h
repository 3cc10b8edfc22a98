// Reading a leaderboard answer with the board's own small text cutter (not a JSON
// reader), and the rank icon of a position.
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

// A part of an entry without double quotes and blanks, then the text between its first
// ':' and the next one (or its end); "" when it holds no ':'.
std::string CleanResult(std::string_view part);

// Replaces the three lists with the entries cut from `result`. The working texts carry
// over from one entry to the next, so an entry without a score repeats the last one; the
// entries before the first score (players the server has no score for) are left out.
void AddResultsToList(std::string_view result, LeaderboardLists& data);

}  // namespace floemark
