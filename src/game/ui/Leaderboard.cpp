/*
 * Fetches a board, shows the player's own place and lays the entries out in a column. Opening a
 * board starts a routine that ends early if the player's value is still that of the last build;
 * otherwise it shows an unranked place, waits for the answer, cuts it into parallel lists and
 * hands them to the layout. The layout refills the entries it already has and leaves missing ones
 * to a second routine that adds them in batches. Lists and entries are kept per board, so one
 * board's rebuild leaves the other alone.
 */
#include "game/ui/Leaderboard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/BoardText.h"
#include "game/backend/Parse.h"
#include "game/profile/Global.h"
#include "game/record/PlayerText.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {
// Both ask for kBoardLimit entries.
const char* kNormalQuery = "?keys=nickname,level&order=-level&limit=1000";
// The places shown are simply positions in the answer, so the order asked for here decides the
// ranking.
const char* kEndlessQuery = "?keys=nickname,levelendless&order=-levelendless&limit=1000";
// The queries spell the limit out as text; changing kBoardLimit alone stops the build until they
// follow.
static_assert(kBoardLimit == 1000);
}  // namespace

// ---- one board -------------------------------------------------------------------------

void Leaderboard::LeaderboardData::SetNickname(const std::string& pos, const std::string& nickname) {
    if (TextNickname) TextNickname->SetText(PlacedName(pos, nickname));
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
    if (auto* pulse = ImageButtonToRank->GetComponent<engine::PulseAnimation>()) pulse->SetEnabled(false);
    ImageButtonToRank->SetColor({1, 1, 1, 1});
}

// ---- the boards ----------------------------------------------------------------------------

void Leaderboard::Start() {
    Instance = this;
    const Global::Player& p = *Global::Instance->player;
    // One less than the player's values, so the first opening of each board builds it.
    lastLev = p.level - 1;
    lastLevEndless = p.levelendless - 1;
}

void Leaderboard::OnDestroy() {
    // Cleared only while it still points here, so a newer instance's pointer survives the end of
    // an older one.
    if (Instance == this) Instance = nullptr;
}

void Leaderboard::Update() {
    if (!LeaderboardNormal.Content) return;
    engine::Transform& t = *LeaderboardNormal.Content;
    engine::Vector3 at = t.position();
    // Whole hundredths keep the list's pixels steady while it scrolls.
    t.SetPosition({at.x, std::nearbyint(at.y * 100.0f) / 100.0f, at.z});
}

std::shared_ptr<engine::Sprite> Leaderboard::Rank(int icon) const {
    // An icon outside the list gives null, which the setters pass on as no sprite.
    return icon >= 0 && static_cast<size_t>(icon) < ranks.size() ? ranks[static_cast<size_t>(icon)] : nullptr;
}

void Leaderboard::SpawnLeaderboard(bool endless) { StartRoutine(SpawnLeaderboardRoutine(endless)); }

void Leaderboard::OpenBoard(bool endless) {
    if (auto& w = endless ? windowEndless : windowNormal) w->WindowChangeState();
    // The window does not wait for this: the answer is awaited inside the routine and the entries
    // fill in later.
    SpawnLeaderboard(endless);
}

engine::Routine Leaderboard::SpawnLeaderboardRoutine(bool endless) {
    LeaderboardNormal.DisableAnimator();
    LeaderboardData& board = endless ? LeaderboardEndless : LeaderboardNormal;
    const Global::Player& p = *Global::Instance->player;
    if (endless) {
        if (lastLevEndless == p.levelendless) co_return;
        // Recorded before the request, so opening the board again while the answer is on its way
        // returns above instead of asking twice.
        lastLevEndless = p.levelendless;
    } else {
        if (lastLev == p.level) co_return;
        lastLev = p.level;
    }
    // Unranked until the player's own entry is found.
    board.SetButtonFromRank(Rank(0));
    board.SetRank(Rank(0));
    if (board.TextNickname) board.TextNickname->SetText(UnplacedName(ShownName(p.nickname)));
    board.SetScore(Global::FormatNumber(endless ? p.levelendless : p.level));
    std::string answer = co_await Parse::Request::Get(endless ? kEndlessQuery : kNormalQuery);
    AddResultsToList(answer, board, endless);
    // The layout takes the flag the other way round: true for the normal board.
    InstantiateButtons(board, !endless);
}

void Leaderboard::InstantiateButtons(LeaderboardData& data, bool isNormal) {
    const Global::Player& p = *Global::Instance->player;
    Built& built = BuiltFor(data);
    // At most one routine adds entries to a board; the previous one must stop before the vector is
    // rearranged below.
    StopRoutine(built.making);
    // Entries can destroy themselves when shown with an outdated value. With those dropped, the
    // survivors close up and are refilled below by their new index.
    std::erase_if(built.entries, [](const auto& e) { return !e || e->IsPendingDestroy(); });
    const size_t count = data.ListScore.size();
    // No match leaves the unranked place set before the request; should the id occur twice, the
    // later position stands.
    for (size_t i = 0; i < count; ++i)
        if (data.ListObjectId[i] == p.objectId) {
            const int n = static_cast<int>(i) + 1;
            data.SetButtonFromRank(Rank(GetRankFromIndex(n)));
            data.SetRank(Rank(GetRankFromIndex(n)));
            data.SetNickname(std::to_string(n), data.ListNickname[i]);
            // A score that cannot be parsed is shown as 0.
            data.SetScore(Global::FormatNumber(engine::Invariant::ParseDouble(data.ListScore[i]).value_or(0)));
        }
    // The last build's entries take the new places; what is left of them goes.
    for (size_t i = 0; i < built.entries.size(); ++i) {
        if (i < count) FillEntry(*built.entries[i], data, i, isNormal);
        else scene().Destroy(built.entries[i].Get());
    }
    // Cut only after the surplus was destroyed above, since the references to it are lost here.
    if (built.entries.size() > count) built.entries.resize(count);
    // Each entry takes 45 units, plus 5 for the margin: three entries make the list 140 high, with
    // the third placed at -115.
    if (data.Content) data.Content->SetSize({230, 45.0f * static_cast<float>(count) + 5});
    if (built.entries.size() < count) built.making = StartRoutine(MakeEntriesRoutine(&data, isNormal));
}

// Goes on from the entries already there: with 1000 results and 200 reused, the other 800 take 16
// batches of 50. It ends by itself once the vector is as long as the lists.
engine::Routine Leaderboard::MakeEntriesRoutine(LeaderboardData* data, bool isNormal) {
    Built& built = BuiltFor(*data);
    for (;;) {
        // An entry the player's own rebuild or a stale check removed is made again.
        std::erase_if(built.entries, [](const auto& e) { return !e || e->IsPendingDestroy(); });
        const size_t count = data->ListScore.size();
        if (built.entries.size() >= count) co_return;
        for (size_t made = 0; made < kEntriesPerFrame && built.entries.size() < count; ++made) {
            engine::GameObject& entry = scene().Instantiate(buttonPrefab, data->Content.Get());
            FillEntry(entry, *data, built.entries.size(), isNormal);
            // Appended after filling, because until then the vector's size is this entry's own
            // index.
            built.entries.emplace_back(&entry);
        }
        co_await engine::NextFrame();
    }
}

void Leaderboard::FillEntry(engine::GameObject& entry, const LeaderboardData& data, size_t i, bool isNormal) {
    const int n = static_cast<int>(i) + 1;
    // Place 1 sits at -25, place 2 at -70, place 3 at -115.
    entry.transform().SetLocalPosition({0, -25.0f - 45.0f * static_cast<float>(i), 0});
    auto* button = entry.GetComponent<LeaderboardButton>();
    if (!button) return;
    // Also records the player's values anew, so a reused entry does not count as outdated the next
    // time it is shown.
    button->SetType(isNormal);
    button->SetNickname(PlacedName(std::to_string(n), data.ListNickname[i]));
    button->SetScore(Global::FormatNumber(engine::Invariant::ParseDouble(data.ListScore[i]).value_or(0)));
    button->SetImage(Rank(GetRankFromIndex(n)));
    // Set for other players' entries too: an entry that was the player's in the last build must
    // get its plain colour back.
    button->SetHighlight(data.ListObjectId[i] == Global::Instance->player->objectId, buttonColor);
}

// ---- an entry ------------------------------------------------------------------------------

void LeaderboardButton::SetNickname(const std::string& s) {
    if (nicknameLabel) nicknameLabel->SetText(s);
}
void LeaderboardButton::SetScore(const std::string& s) {
    if (scoreLabel) scoreLabel->SetText(s);
}
void LeaderboardButton::SetImage(const std::shared_ptr<engine::Sprite>& sprite) {
    if (image) image->SetSprite(sprite);
}

void LeaderboardButton::SetHighlight(bool own, engine::Color ownColor) {
    auto* background = GetComponent<engine::Image>();
    if (!background) return;
    // The plain colour is read on the first call only, before any tint; a later read could take
    // the player's colour for the original.
    if (!colorKept_) {
        color_ = background->color();
        colorKept_ = true;
    }
    background->SetColor(own ? ownColor : color_);
}

void LeaderboardButton::SetType(bool normal) {
    typeNormal = normal;
    const Global::Player& p = *Global::Instance->player;
    lastLev = p.level;
    lastLevEndless = p.levelendless;
    recorded_ = true;
}

void LeaderboardButton::OnEnable() {
    // An entry enabled before SetType has run holds no values to compare, and stays.
    if (!recorded_ || !Global::Instance) return;
    const Global::Player& p = *Global::Instance->player;
    // Only the value its own board ranks by counts: a new level does not remove an endless entry.
    bool stale = typeNormal ? p.level != lastLev : p.levelendless != lastLevEndless;
    if (stale) scene().Destroy(&gameObject());
}

void LeaderboardNoInternetText::OnEnable() {
    // Checked only as it is enabled; a connection lost later does not bring the text back by
    // itself.
    if (engine::Platform::device().IsNetworkReachable()) gameObject().SetActive(false);
}

}  // namespace floemark
