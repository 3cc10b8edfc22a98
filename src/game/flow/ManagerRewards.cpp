// Rewards, coins and the fuel refill.
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/flow/Manager.h"
#include "game/profile/Global.h"

namespace floemark {

void Manager::AddMoney(int amount) { StartRoutine(IE_AddMoney(amount)); }

engine::Routine Manager::IE_AddMoney(int amount) {
    // The record changes at once; only the counter counts up, in about twenty steps.
    if (!Global::Instance) co_return;
    Global::Player& p = *Global::Instance->player;
    p.moneyTotal += amount;
    float m = static_cast<float>(p.money);
    p.money += amount;
    if (Audio::Instance) Audio::Instance->PlayCoins();
    while (true) {
        if (m < static_cast<float>(p.money)) {
            m += static_cast<float>(amount) / 20;
            if (moneyText) moneyText->SetText(Global::FormatNumber(m));
            co_await engine::Seconds(0.02f);
        } else {
            if (moneyText) moneyText->SetText(Global::FormatNumber(p.money));
            Global::Instance->SavePlayer(false);
            co_return;
        }
    }
}

void Manager::CollectedFuel() { StartRoutine(AddFuel()); }

engine::Routine Manager::AddFuel() {
    // The tank fills at 100 units a second.
    while (true) {
        co_await Global::wait;
        if (fuelCurrent < fuelMax - 1) {
            fuelCurrent += engine::Time::deltaTime() * 100;
        } else {
            fuelCurrent = fuelMax;
            RefreshBonusAmount(3);
            co_return;
        }
    }
}

}  // namespace floemark
