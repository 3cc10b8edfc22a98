/*
 * Turns a leaderboard answer into three parallel lists, and a position into an icon number through
 * a table of bands. Text that fails to parse is handled like any other answer that is not an
 * object, without an exception. An entry's name and score are both checked before anything is
 * appended, so one index means the same player in all three lists.
 */
#include "game/backend/LeaderboardParsing.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/Invariant.h"
#include "game/record/PlayerText.h"

namespace floemark {

int GetRankFromIndex(int index) {
    struct Band {
        int last;
        int icon;
    };
    static constexpr Band kBands[] = {{1, 12}, {3, 11}, {6, 10},  {11, 9},  {19, 8},  {32, 7},
                                      {53, 6}, {87, 5}, {142, 4}, {231, 3}, {375, 2}, {1000, 1}};
    if (index <= 0) return 0;
    // The bands ascend, so the first one that reaches the index wins: 5 passes 1 and 3, stops at 6
    // and gives 10.
    for (const Band& b : kBands)
        if (index <= b.last) return b.icon;
    return 0;
}

void AddResultsToList(std::string_view result, LeaderboardLists& data, std::string_view scoreKey, size_t limit) {
    data = LeaderboardLists{};
    const auto answer = nlohmann::json::parse(result.begin(), result.end(), nullptr, false);
    if (!answer.is_object()) return;
    const auto results = answer.find("results");
    if (results == answer.end() || !results->is_array()) return;
    for (const nlohmann::json& entry : *results) {
        // The limit counts rows built, so skipped entries do not use it up.
        if (data.ListScore.size() >= limit) break;
        if (!entry.is_object()) continue;
        const auto nickname = entry.find("nickname");
        const auto score = entry.find(scoreKey);
        if (nickname == entry.end() || !nickname->is_string() || score == entry.end() || !score->is_number()) continue;
        const std::string name = ShownName(nickname->get_ref<const std::string&>());
        if (name.empty()) continue;
        std::string scoreText;
        // An integer is written as it stands, so a large one loses no digits in a double.
        if (score->is_number_integer()) scoreText = score->dump();
        else if (const double v = score->get<double>(); std::isfinite(v))
            scoreText = engine::Invariant::FormatDouble(v);
        else continue;
        const auto objectId = entry.find("objectId");
        data.ListNickname.push_back(name);
        data.ListScore.push_back(std::move(scoreText));
        data.ListObjectId.push_back(objectId != entry.end() && objectId->is_string() ? objectId->get<std::string>()
                                                                                     : std::string());
    }
}

}  // namespace floemark
