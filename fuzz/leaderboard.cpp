// A leaderboard answer as the board reads it: read from its JSON,
// each score parsed and shown as a count, each position given its rank icon.
#include "FuzzCheck.h"

#include "engine/platform/Invariant.h"
#include "game/backend/LeaderboardParsing.h"
#include "game/profile/NumberFormat.h"
#include "game/record/PlayerText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    floemark::LeaderboardLists board;
    floemark::AddResultsToList(fuzz::Text(data, size), board);
    FUZZ_CHECK(
        board.ListScore.size() == board.ListNickname.size() && board.ListScore.size() == board.ListObjectId.size(),
        "one nickname, score and identity per entry");
    for (size_t i = 0; i < board.ListScore.size(); ++i) {
        const double score = engine::Invariant::ParseDouble(board.ListScore[i]).value_or(0);
        const std::string shown = floemark::FormatNumber(score);
        FUZZ_CHECK(!shown.empty(), "every score shows");
        if (score >= 0) FUZZ_CHECK(shown[0] != '-', "a score of zero or more shows without a minus");
        FUZZ_CHECK(!floemark::HasControlCharacters(board.ListNickname[i]),
                   "a name on the board without control characters");
        const int rank = floemark::GetRankFromIndex(static_cast<int>(i) + 1);
        FUZZ_CHECK(rank >= 0 && rank <= 12, "a rank icon of the thirteen");
    }
    return 0;
}
