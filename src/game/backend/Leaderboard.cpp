/*
 * Fills the normal and endless boards with entries made from the server's answer. Opening a board
 * starts a routine that stops early unless the player's level on that board differs from the one
 * it was last built for. Otherwise it shows the player as unranked, waits for the answer, and then
 * creates one entry per score, correcting the player's own line when it turns up. Old entries
 * clear themselves away: each remembers the player's levels and destroys itself when enabled after
 * its board's level has changed.
 */
#include "game/backend/Leaderboard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/Parse.h"
#include "game/profile/Global.h"
#include "game/profile/PlayerText.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {
// Both ask for kBoardLimit entries.
const char* kNormalQuery = "?keys=nickname,level&order=-level&limit=1000";
const char* kEndlessQuery = "?keys=nickname,levelendless&order=-levelendless&limit=1000";
// The limit is written out in both query strings, so this stops the build if the constant changes;
// the strings then have to be edited by hand.
static_assert(kBoardLimit == 1000);
}  // namespace

// ---- one board -------------------------------------------------------------------------

void Leaderboard::LeaderboardData::SetNickname(const std::string& pos, const std::string& nickname) {
    if (TextNickname) TextNickname->SetText(pos + ". " + nickname);
}

void Leaderboard::LeaderboardData::SetScore(const std::string& score) {
    if (TextScore) TextScore->SetText(score);
}

void Leaderboard::LeaderboardData::SetRank(const std::shared_ptr<engine::Sprite>& sprite) {
    if (ImageRank) ImageRank->SetSprite(sprite);
}

void Leaderboard::LeaderboardData::SetButtonFromRank(const std::shared_ptr<engine::Sprite>& sprite) {
    if (ImageButtonToRank) ImageButtonToRank->SetSprite(sprite);
}

void Leaderboard::LeaderboardData::DisableAnimator() {
    if (!ImageButtonToRank) return;
    // Stops the pulse and sets plain white, so the rank sprite is shown untinted and opaque.
    if (auto* pulse = ImageButtonToRank->GetComponent<engine::PulseAnimation>()) pulse->SetEnabled(false);
    ImageButtonToRank->SetColor({1, 1, 1, 1});
}

// ---- the boards ----------------------------------------------------------------------------

void Leaderboard::Start() {
    Instance = this;
    // Global::Instance and its player must exist before this component starts, since neither is
    // checked.
    const Global::Player& p = *Global::Instance->player;
    // One less than the player's values, so the first opening of each board builds it.
    lastLev = p.level - 1;
    lastLevEndless = p.levelendless - 1;
}

void Leaderboard::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Leaderboard::Update() {
    if (!LeaderboardNormal.Content) return;
    engine::Transform& t = *LeaderboardNormal.Content;
    // For example, a height of 12.346 becomes 12.35; x and z are kept.
    engine::Vector3 at = t.position();
    // Whole hundredths keep the list's pixels steady while it scrolls.
    t.SetPosition({at.x, std::nearbyint(at.y * 100.0f) / 100.0f, at.z});
}

// An index outside the list of sprites, negative ones included, gives null.
std::shared_ptr<engine::Sprite> Leaderboard::Rank(int icon) const {
    return icon >= 0 && static_cast<size_t>(icon) < ranks.size() ? ranks[static_cast<size_t>(icon)] : nullptr;
}

void Leaderboard::SpawnLeaderboard(bool endless) { StartRoutine(IE_SpawnLeaderboard(endless)); }

void Leaderboard::OpenBoard(bool endless) {
    // The build is started whatever the window did, or even if there is none; the level check in
    // the routine keeps repeated calls cheap.
    if (auto& w = endless ? windowEndless : windowNormal) w->WindowChangeState();
    SpawnLeaderboard(endless);
}

engine::Routine Leaderboard::IE_SpawnLeaderboard(bool endless) {
    LeaderboardNormal.DisableAnimator();
    LeaderboardData& board = endless ? LeaderboardEndless : LeaderboardNormal;
    const Global::Player& p = *Global::Instance->player;
    if (endless) {
        if (lastLevEndless == p.levelendless) co_return;
        // Recorded before the request is sent, so opening the board again during the wait does not
        // start a second build.
        lastLevEndless = p.levelendless;
    } else {
        if (lastLev == p.level) co_return;
        lastLev = p.level;
    }
    // Unranked until the player's own entry is found.
    board.SetButtonFromRank(Rank(0));
    board.SetRank(Rank(0));
    if (board.TextNickname) board.TextNickname->SetText("-. " + ShownName(p.nickname));
    board.SetScore(Global::FormatNumber(endless ? p.levelendless : p.level));
    // The routine is suspended here until the answer arrives, with the placeholders showing
    // meanwhile. The board reference stays good across the wait because it names a member of this
    // component.
    std::string answer = co_await Parse::Request::Get(endless ? kEndlessQuery : kNormalQuery);
    AddResultsToList(answer, board);
    InstantiateButtons(board, !endless);
}

// The score, nickname and object id lists are read in parallel by index, so they must be of equal
// length and in the order of the ranking. The position in the list is the rank: index 0 is shown
// as 1.
void Leaderboard::InstantiateButtons(LeaderboardData& data, bool isNormal) {
    const Global::Player& p = *Global::Instance->player;
    for (size_t i = 0; i < data.ListScore.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        engine::GameObject& entry = scene().Instantiate(buttonPrefab, data.Content.Get());
        // Entries are 45 apart, the first at -25, the second at -70, the third at -115.
        entry.transform().SetLocalPosition({0, -25.0f - 45.0f * static_cast<float>(i), 0});
        auto* button = entry.GetComponent<LeaderboardButton>();
        // A score that cannot be parsed is shown as 0, and the entry is still made.
        double score = engine::Invariant::ParseDouble(data.ListScore[i]).value_or(0);
        std::string shownScore = Global::FormatNumber(score);
        if (button) {
            button->SetType(isNormal);
            button->SetNickname(std::to_string(n) + "." + data.ListNickname[i]);
            button->SetScore(shownScore);
            button->SetImage(Rank(GetRankFromIndex(n)));
        }
        // The player is recognised by object id, not by nickname. If no entry matches, the
        // unranked placeholders set by the routine stay.
        if (data.ListObjectId[i] == p.objectId) {
            if (auto* background = entry.GetComponent<engine::Image>()) background->SetColor(buttonColor);
            data.SetButtonFromRank(Rank(GetRankFromIndex(n)));
            data.SetRank(Rank(GetRankFromIndex(n)));
            data.SetNickname(std::to_string(n), data.ListNickname[i]);
            data.SetScore(shownScore);
        }
    }
    // The height follows the spacing of the entries: three of them need 3 * 45 + 5 = 140.
    if (data.Content) data.Content->SetSize({230, 45.0f * static_cast<float>(data.ListScore.size()) + 5});
}

// ---- an entry ------------------------------------------------------------------------------

void LeaderboardButton::SetNickname(const std::string& s) {
    if (text_nickname) text_nickname->SetText(s);
}
void LeaderboardButton::SetScore(const std::string& s) {
    if (text_score) text_score->SetText(s);
}
void LeaderboardButton::SetImage(const std::shared_ptr<engine::Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}

// Besides the board, this records the player's levels at the time the entry was made, which
// OnEnable compares against later.
void LeaderboardButton::SetType(bool normal) {
    typeNormal = normal;
    const Global::Player& p = *Global::Instance->player;
    lastLev = p.level;
    lastLevEndless = p.levelendless;
    recorded_ = true;
}

// Until SetType has run there is nothing to compare, so an entry enabled before that is kept.
// Afterwards only its own board's level counts: a normal entry made at level 12 goes when enabled
// at level 13, while a change in the endless level leaves it alone.
void LeaderboardButton::OnEnable() {
    if (!recorded_ || !Global::Instance) return;
    const Global::Player& p = *Global::Instance->player;
    bool stale = typeNormal ? p.level != lastLev : p.levelendless != lastLevEndless;
    if (stale) scene().Destroy(&gameObject());
}

void LeaderboardNoInternetText::OnEnable() {
    // The network is checked only at the moment of enabling, so the text does not react if the
    // connection changes while it is showing.
    if (engine::Platform::device().IsNetworkReachable()) gameObject().SetActive(false);
}

}  // namespace floemark
