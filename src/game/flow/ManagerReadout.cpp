// The readout in the flight screen's corner: the speed before take-off, then the level in
// a mission or the part of the endless leaderboard the player is about to overtake.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Invariant.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/Units.h"
#include "game/profile/Global.h"
#include "game/profile/NumberFormat.h"
#include "game/progression/Spaceship.h"
#include "game/ui/Leaderboard.h"

namespace floemark {

namespace {
const std::vector<std::string> kNoScores;

const std::vector<std::string>& EndlessScores() {
    return Leaderboard::Instance ? Leaderboard::Instance->LeaderboardEndless.ListScore : kNoScores;
}

double Score(const std::vector<std::string>& list, size_t i) {
    return i < list.size() ? engine::Invariant::ParseDouble(list[i]).value_or(0) : 0;
}

void SetAlpha(const Manager::TextRef& t, float a) {
    if (t) t->SetColor({1, 1, 1, a});
}

// The record mark: the level text's child image.
void RecordMark(const Manager::TextRef& level, bool on) {
    if (!level) return;
    for (engine::Transform* c : level->transform().children()) c->gameObject().SetActive(on);
}
}  // namespace

std::string Manager::SpeedText(float shipSpeed, float currentSpeed) {
    float v = (shipSpeed * static_cast<float>(static_cast<int>(currentSpeed * 100))) * 2;
    return Language::Text("game_speed") + WithKilometresPerSecond(ShortestDecimal(v));
}

std::string Manager::EndlessLeaderboardText(int playerPos) const {
    const auto& list = EndlessScores();
    auto line = [&](int position) {
        return std::to_string(position) + ". " +
               WithKilometres(Global::FormatNumber(Score(list, static_cast<size_t>(position - 1))));
    };
    if (playerPos >= 3) return line(playerPos - 2) + "\n" + line(playerPos - 1) + "\n" + line(playerPos);
    if (playerPos == 2) return line(1) + "\n" + line(2);
    if (playerPos == 1) return line(1);
    return "";
}

engine::Routine Manager::ChangeTextSpeedRoutine(bool endless) {
    const float S = Spaceship::Selected().Speed;
    auto writeSpeed = [&] {
        if (speedLabel) speedLabel->SetText(SpeedText(S, shipCurrentSpeed));
    };
    const Global::Player& p = *Global::Instance->player;
    // 1.
    int playerPos = 0;
    double scoreToBeat = 0;
    RecordMark(levelLabel, false);
    // 2. The tutorial shows only the speed, for the routine's life.
    if (p.level == 0) {
        SetAlpha(speedLabel, 1);
        SetAlpha(levelLabel, 0);
        for (;;) {
            writeSpeed();
            co_await Global::wait;
        }
    }
    // 3.
    SetAlpha(speedLabel, 1);
    SetAlpha(levelLabel, 0);
    const auto& list = EndlessScores();
    std::string levelText;
    if (!endless) {
        levelText = Language::Text("menu_wbslevel") + std::to_string(p.level);
    } else if (list.empty() || p.levelendless >= Score(list, 0)) {
        levelText.clear();
    } else if (p.levelendless == 0) {
        playerPos = static_cast<int>(list.size());
        scoreToBeat = Score(list, list.size() - 1);
        levelText = EndlessLeaderboardText(playerPos);
    } else {
        // The player's own best, one entry a frame; outside the list, after its last entry.
        playerPos = static_cast<int>(list.size());
        scoreToBeat = Score(list, list.size() - 1);
        for (size_t i = 0; i < list.size(); ++i) {
            if (Score(list, i) == p.levelendless) {
                playerPos = static_cast<int>(i);
                scoreToBeat = i > 0 ? Score(list, i - 1) : Score(list, 0);
                break;
            }
            co_await Global::wait;
        }
        levelText = EndlessLeaderboardText(playerPos);
    }
    if (levelLabel) levelLabel->SetText(levelText);
    // 4.
    float aS = 1, aL = 0;
    // 5. The speed until steering starts, then a second more.
    while (!canControlUpDownMovement) {
        writeSpeed();
        co_await Global::wait;
    }
    writeSpeed();
    co_await engine::Seconds(1);
    // 6. The cross-fade: the speed out while the level comes in, over the same second.
    while (aL < 1) {
        const float dt = engine::Time::deltaTime();
        aS -= dt;
        aL += dt;
        SetAlpha(speedLabel, aS);
        SetAlpha(levelLabel, aL);
        co_await Global::wait;
    }
    // 7. Tracking the ranking in an endless run.
    while (canControlUpDownMovement && endless) {
        const auto& scores = EndlessScores();
        if (!scores.empty()) {
            double km = static_cast<double>(currentKilometers);
            if (Score(scores, 0) <= km) {
                if (levelLabel) levelLabel->SetText("");
                RecordMark(levelLabel, true);
                break;
            }
            if (scoreToBeat < km) {
                for (size_t i = 0; i < scores.size(); ++i) {
                    size_t at = scores.size() - 1 - i;
                    if (Score(scores, at) > static_cast<double>(currentKilometers)) {
                        playerPos = static_cast<int>(scores.size() - i);
                        scoreToBeat = Score(scores, at);
                        break;
                    }
                    co_await Global::wait;
                }
                if (levelLabel) levelLabel->SetText(EndlessLeaderboardText(playerPos));
            }
        }
        co_await Global::wait;
    }
    // 8. The end of steering, and of the end-of-run window.
    co_await engine::Until([this] { return !canControlUpDownMovement; });
    co_await engine::Until([this] { return !isEnd; });
    // 9. The fade back to the speed, the same way round.
    aS = 0;
    aL = 1;
    while (aS < 1) {
        const float dt = engine::Time::deltaTime();
        aS += dt;
        aL -= dt;
        SetAlpha(speedLabel, aS);
        SetAlpha(levelLabel, aL);
        writeSpeed();
        co_await Global::wait;
    }
    // 10. The speed until the rig stands still.
    while (shipCurrentSpeed > 0) {
        writeSpeed();
        co_await Global::wait;
    }
    if (speedLabel) speedLabel->SetText(Language::Text("game_speed") + WithKilometresPerSecond("0"));
}

}  // namespace floemark
