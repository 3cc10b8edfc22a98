#include "game/backend/LeaderboardParsing.h"

#include "game/backend/AnswerText.h"

namespace floemark {

int GetRankFromIndex(int index) {
    struct Band {
        int last;
        int icon;
    };
    static constexpr Band kBands[] = {{1, 12},   {3, 11},   {6, 10},   {11, 9},   {19, 8},   {32, 7},  {53, 6},
                                      {87, 5},   {142, 4},  {231, 3},  {375, 2},  {1000, 1}};
    if (index <= 0) return 0;
    for (const Band& b : kBands)
        if (index <= b.last) return b.icon;
    return 0;
}

std::string CleanResult(std::string_view part) {
    std::string cleaned;
    for (char c : part)
        if (c != '"' && c != ' ') cleaned += c;
    size_t first = cleaned.find(':');
    if (first == std::string::npos) return "";
    size_t next = cleaned.find(':', first + 1);
    return cleaned.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
}

void AddResultsToList(std::string_view result, LeaderboardLists& data) {
    data = LeaderboardLists{};
    auto pieces = Split(result, '{');
    if (pieces.size() < 3) return;
    std::string objectId, nickname, score;
    for (size_t i = 2; i < pieces.size(); ++i) {
        std::string_view piece = pieces[i];
        if (piece.find("nickname") == std::string_view::npos) continue;
        piece = piece.substr(0, piece.find('}'));
        for (std::string_view part : Split(piece, ',')) {
            if (part.find("nickname") != std::string_view::npos) nickname = CleanResult(part);
            if (part.find("objectId") != std::string_view::npos) objectId = CleanResult(part);
            if (part.find("level") != std::string_view::npos) score = CleanResult(part);
        }
        // The server lists players without the score first (its descending order puts
        // missing values on top); with no earlier score to repeat they have no place.
        if (score.empty()) continue;
        data.ListNickname.push_back(nickname);
        data.ListScore.push_back(score);
        data.ListObjectId.push_back(objectId);
    }
}

}  // namespace floemark
