// Mission preparation: the booster buttons' counters and grey covers.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"

namespace floemark {

void Manager::RefreshBonusAmount(int id) {
    if (id < 0) {
        for (int i = 0; i < 4; ++i) RefreshBonusAmount(i);
        return;
    }
    if (!Global::Instance) return;
    const std::vector<int>& boosters = Global::Instance->player->boosters;
    const size_t i = static_cast<size_t>(id);
    const int count = i < boosters.size() ? boosters[i] : 0;
    if (i < bonusAmountText.size() && bonusAmountText[i]) bonusAmountText[i]->SetText(std::to_string(count));
    if (i >= bonusGrayed.size() || !bonusGrayed[i]) return;
    // A button can be pressed only in flight with a positive count. Until the boosters'
    // unlock flags exist every booster counts as unlocked.
    if (count <= 0 || !canControlUpDownMovement) bonusGrayed[i]->SetActive(true);
    else bonusGrayed[i]->SetActive(false);
}

}  // namespace floemark
