// The two leaderboards, built from the server's players: by level (missions completed)
// and by the best endless distance. A board is fetched when its window opens, cut into
// entries with the board's own text cutter, laid out with rank icons, and the player's
// own place is shown; it is fetched again only when the player's value has changed.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/backend/LeaderboardParsing.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class PulseAnimation;
}  // namespace engine

namespace floemark {

class WindowsSystem;

class Leaderboard : public engine::Component {
public:
    class LeaderboardData : public LeaderboardLists {
    public:
        engine::Ref<engine::Text> TextNickname;
        engine::Ref<engine::Text> TextScore;
        engine::Ref<engine::Image> ImageRank;
        engine::Ref<engine::Image> ImageButtonToRank;
        engine::Ref<engine::RectTransform> Content;

        void SetNickname(const std::string& pos, const std::string& nickname);
        void SetScore(const std::string& score);
        void SetRank(const std::shared_ptr<engine::Sprite>& sprite);
        void SetButtonFromRank(const std::shared_ptr<engine::Sprite>& sprite);
        void DisableAnimator();
    };

    static inline Leaderboard* Instance = nullptr;
    engine::Color buttonColor;
    engine::Template buttonPrefab;
    std::vector<std::shared_ptr<engine::Sprite>> ranks;  // 13
    int lastLev = 0;
    double lastLevEndless = 0;
    LeaderboardData LeaderboardNormal;
    LeaderboardData LeaderboardEndless;
    // The two boards' windows; the menu's buttons open them through OpenBoard.
    engine::Ref<WindowsSystem> windowNormal, windowEndless;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SpawnLeaderboard(bool endless);
    // Opens a board's window and builds the board if the player's value changed.
    void OpenBoard(bool endless);
    static int GetRankFromIndex(int index) { return floemark::GetRankFromIndex(index); }
    // The board's entries from its answer; the endless board's scores are `levelendless`.
    static void AddResultsToList(std::string_view result, LeaderboardData& data, bool endless = false) {
        floemark::AddResultsToList(result, data, endless ? "levelendless" : "level");
    }
    // Lays the board's entries out: the player's place at once, the entries of the last
    // build reused, new ones made a few a frame from the top, those left over removed.
    void InstantiateButtons(LeaderboardData& data, bool isNormal);
    // New entries made in one frame: a full board of a thousand takes a third of a second.
    static constexpr size_t kEntriesPerFrame = 50;

private:
    struct Built {
        std::vector<engine::Ref<engine::GameObject>> entries;
        engine::RoutineHandle making;
    };
    engine::Routine SpawnLeaderboardRoutine(bool endless);
    engine::Routine MakeEntriesRoutine(LeaderboardData* data, bool isNormal);
    void FillEntry(engine::GameObject& entry, const LeaderboardData& data, size_t i, bool isNormal);
    Built& BuiltFor(const LeaderboardData& data) { return &data == &LeaderboardEndless ? builtEndless_ : builtNormal_; }
    Built builtNormal_, builtEndless_;
    std::shared_ptr<engine::Sprite> Rank(int icon) const;
};

}  // namespace floemark

namespace floemark {

// One entry of a board. It records the player's value when it is made and removes itself
// when it is shown again after that value changed (the board is rebuilt then).
class LeaderboardButton : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> nicknameLabel;
    engine::Ref<engine::Text> scoreLabel;
    bool typeNormal = true;
    int lastLev = 0;
    double lastLevEndless = 0;

    void OnEnable() override;

    void SetNickname(const std::string& s);
    void SetScore(const std::string& s);
    void SetImage(const std::shared_ptr<engine::Sprite>& sprite);
    // Sets the kind and records the player's current value for it.
    void SetType(bool normal);
    // The background's colour, or the player's own colour on the player's entry.
    void SetHighlight(bool own, engine::Color ownColor);

private:
    bool recorded_ = false;
    bool colorKept_ = false;
    engine::Color color_;
};

// "No internet connection" on the boards: stays visible only without network.
class LeaderboardNoInternetText : public engine::Component {
public:
    void OnEnable() override;
};

}  // namespace floemark
