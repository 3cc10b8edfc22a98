#include "game/backend/LeaderboardParsing.h"

#include "game/backend/AnswerText.h"
#include "game/profile/PlayerText.h"

namespace floemark {

int GetRankFromIndex(int index) {
    struct Band {
        int last;
        int icon;
    };
    static constexpr Band kBands[] = {{1, 12}, {3, 11}, {6, 10},  {11, 9},  {19, 8},  {32, 7},
                                      {53, 6}, {87, 5}, {142, 4}, {231, 3}, {375, 2}, {1000, 1}};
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

namespace {
// The length of a JSON escape of a control character at the start of `s`, else 0.
size_t ControlEscape(std::string_view s) {
    if (s.size() < 2 || s[0] != '\\') return 0;
    if (std::string_view("nrtbf").find(s[1]) != std::string_view::npos) return 2;
    if (s[1] != 'u' || s.size() < 6) return 0;
    unsigned code = 0;
    for (char c : s.substr(2, 4)) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return 0;
        code = code * 16 + static_cast<unsigned>(digit);
    }
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) ? 6 : 0;
}
}  // namespace

std::string BoardName(std::string_view cleaned) {
    std::string out;
    for (size_t i = 0; i < cleaned.size();) {
        if (size_t n = ControlEscape(cleaned.substr(i))) {
            i += n;
            continue;
        }
        // An escaped backslash stays one piece, so its second half starts no escape.
        const size_t n = cleaned[i] == '\\' && i + 1 < cleaned.size() ? 2 : 1;
        out.append(cleaned.substr(i, n));
        i += n;
    }
    return ShownName(out);
}

void AddResultsToList(std::string_view result, LeaderboardLists& data, size_t limit) {
    data = LeaderboardLists{};
    // The pieces between the "{" are taken one by one, so an answer cut into many more
    // pieces than the board shows costs no more than the entries built.
    size_t at = result.find('{');
    if (at == std::string_view::npos) return;
    at = result.find('{', at + 1);
    if (at == std::string_view::npos) return;
    std::string objectId, nickname, score;
    while (at != std::string_view::npos && data.ListScore.size() < limit) {
        const size_t next = result.find('{', at + 1);
        std::string_view piece =
            result.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        at = next;
        if (piece.find("nickname") == std::string_view::npos) continue;
        piece = piece.substr(0, piece.find('}'));
        for (std::string_view part : Split(piece, ',')) {
            if (part.find("nickname") != std::string_view::npos) nickname = BoardName(CleanResult(part));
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
