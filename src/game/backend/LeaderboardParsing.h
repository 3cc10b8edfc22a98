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

// The most entries a board asks the server for, and the most it builds.
inline constexpr int kBoardLimit = 1000;

// A nickname as the cutter finds it in the server's text, as the boards show it: without
// control characters, neither raw nor written as JSON escapes (\n, \r, \t, \b, \f,
// \u0000 to \u001f, \u007f to \u009f), and at most kNicknameShownCharacters long.
std::string BoardName(std::string_view cleaned);

// Replaces the three lists with the entries cut from `result`, at most `limit` of them
// (the query's own limit: an answer that holds more, such as a nickname made of entries,
// builds no more). The working texts carry over from one entry to the next, so an entry
// without a score repeats the last one; the entries before the first score (players the
// server has no score for) are left out. Names are kept without control characters.
void AddResultsToList(std::string_view result, LeaderboardLists& data, size_t limit = kBoardLimit);

}  // namespace floemark
