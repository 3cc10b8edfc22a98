// The reward after docking, the two coin routines every coin change goes through, the
// fuel refill and the four in-flight booster buttons.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flight/IceBehaviour.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/graphics/CanvasParticle.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Ads.h"
#include "game/progression/Boosters.h"
#include "game/progression/Rewards.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Extensions.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

using Korvanti::Extensions;

namespace {
// The reward window is one long coroutine, IE_ClaimReward. It gets its figures from TallyReward
// before anything is shown, then parks on two flags that OpenAdditionalReward and ClaimReward set.
// The reward's coins are not added to the record there but handed to the flying coin as its reward
// value. The coin routines change the player record before their first wait and save it once the
// on-screen count has ended, while booster changes are saved straight away. The claim ends by
// calling BonusFuel and BonusMaterialize with take off, which restores tank and ice without
// touching the stock.
void Toggle(const Manager::GameObjectRef& o) {
    if (o)
        if (auto* w = o->GetComponent<WindowsSystem>()) w->WindowChangeState();
}
void Show(const Manager::GameObjectRef& o, bool on) {
    if (o) o->SetActive(on);
}
void ScaleXY(engine::GameObject* o, float e) {
    if (o) o->transform().SetLocalScale({e, e, 1});
}
}  // namespace

// ---- the reward -------------------------------------------------------------------------

void Manager::ClaimReward() {
    _isRewardClaimed = true;
    Tutorial* t = Tutorial::Instance;
    if (!t) return;
    const int level = Global::Instance->player->level;
    // One after another when several come due at once.
    auto hint = [&](int n, int minLevel, const char* key) {
        if (level < minLevel || Tutorial::HasKey(n, "open")) return;
        t->OfferHint(n, Language::Text(key));
    };
    hint(9, 20, "tutorial9_info");
    hint(10, 50, "tutorial10_info");
    hint(11, 55, "tutorial11_info");
}

void Manager::OpenAdditionalReward() {
    // Releases the wait in step 9 of IE_ClaimReward. The particles below are extra and may be
    // missing without blocking the gift.
    _isAdditionalRewardOpened = true;
    if (CanvasParticle::Instance && addRewardImageGift) {
        engine::Vector3 at = addRewardImageGift->transform().position();
        CanvasParticle::Instance->Spawn({at.x, at.y});
    }
}

Manager::RewardTally Manager::TallyReward(int iceDurability, float shipSpeed, int raisedLevel) {
    RewardTally r;
    r.rewardLevel = raisedLevel - 1;
    r.coinReward = static_cast<int>(shipSpeed * kCoinsPerSpeed);
    if (100 <= iceDurability) {
        // Intact ice pays double; the window shows exactly what the coin pays.
        r.doubleReward = true;
        r.coinReward = IntactIcePay(shipSpeed);
        r.counters.push_back(100);
        return r;
    }
    float counter = 100;
    float diff = std::max(static_cast<float>((100 - iceDurability) / 20), 1.0f);
    for (;;) {
        counter = std::floor(counter - diff);
        if (counter > static_cast<float>(iceDurability)) {
            r.counters.push_back(static_cast<int>(counter));
            continue;
        }
        r.counters.push_back(iceDurability);
        r.coinReward = iceDurability * static_cast<int>(shipSpeed);
        return r;
    }
}

engine::Routine Manager::ClaimRewardRoutine() {
    Global::Player& p = *Global::Instance->player;
    const float S = Spaceship::Selected().Speed;
    // 1.
    for (auto* o :
         {&obj_doubleReward, &buttonStartMission, &rewardButtonClaim, &addRewardOpenText, &addRewardImageGift})
        Show(*o, false);
    // 2. The tally of the arrival, whose pay is in the record already.
    const RewardTally tally = _wonTally;
    const int rewardLevel = tally.rewardLevel;
    // 3.
    if (rewardTextLevel)
        rewardTextLevel->SetText("+" + Global::FormatNumber(rewardLevel));  // coins: its caption and coin say so
    Toggle(rewardWindow);
    co_await engine::Seconds(1);
    // 4. The coin icon.
    engine::Ref<engine::GameObject> coin;
    if (canvasAlwaysActive && rewardCoinPrefab) {
        engine::Vector3 at = rewardCoinPos ? rewardCoinPos->position() : engine::Vector3{};
        coin = &scene().Instantiate(rewardCoinPrefab, &canvasAlwaysActive->transform(), at, 0);
    }
    auto showTexts = [&](int coins, int percent) {
        if (rewardTextCoin) rewardTextCoin->SetText(std::to_string(coins));
        if (rewardTextIceLeft) rewardTextIceLeft->SetText(std::to_string(percent) + "%");
    };
    float e = 1;
    if (tally.doubleReward) {
        // 5. Intact ice.
        Show(obj_doubleReward, true);
        showTexts(tally.coinReward + rewardLevel, 100);
    } else {
        // 6. The countdown, one tick per drop.
        for (size_t i = 0; i < tally.counters.size(); ++i) {
            Audio::Get().PlayTyping();
            int counter = tally.counters[i];
            int coins = i + 1 < tally.counters.size() ? counter * static_cast<int>(S) : tally.coinReward;
            showTexts(coins + rewardLevel, counter);
            e = std::max(static_cast<float>(counter) / 100.0f, 0.05f);
            ScaleXY(rewardIceIcon.Get(), e);
            ScaleXY(coin.Get(), e);
            if (i + 1 < tally.counters.size()) co_await engine::Seconds(0.05f);
        }
    }
    // 8.
    ScaleXY(rewardIceIcon.Get(), e);
    ScaleXY(coin.Get(), e);
    const int additionalRewardID = engine::Random::Range(0, std::max(1, static_cast<int>(addRewardSprites.size())));
    // 9. Every tenth level from 20 adds a gift to unwrap.
    engine::Ref<engine::GameObject> gift;
    if ((p.level - 1) % kGiftEveryLevels == 0 && p.level >= 15) {
        Show(addRewardOpenText, true);
        Show(addRewardImageGift, true);
        co_await engine::Until([this] { return _isAdditionalRewardOpened; });
        Show(addRewardOpenText, false);
        Show(addRewardImageGift, false);
        if (canvasAlwaysActive && addRewardPrefab) {
            gift = &scene().Instantiate(addRewardPrefab, &canvasAlwaysActive->transform());
            auto images = gift->GetComponentsInChildren<engine::Image>(true);
            if (images.size() > 1 && static_cast<size_t>(additionalRewardID) < addRewardSprites.size())
                images[1]->SetSprite(addRewardSprites[static_cast<size_t>(additionalRewardID)]);
            if (addRewardImageGift) {
                engine::Vector3 at = addRewardImageGift->transform().localPosition();
                gift->transform().SetLocalPosition({at.x, at.y - 20, at.z});
            }
            if (additionalRewardID == 3) {
                auto rects = gift->GetComponentsInChildren<engine::RectTransform>(true);
                if (rects.size() > 1) rects[1]->SetLocalScale({0.5f, 0.5f, 0});
            }
        }
    }
    // 10.
    Show(rewardButtonClaim, true);
    co_await engine::Until([this] { return _isRewardClaimed; });
    // 11. The coin flies to the counter, which counts the pay up when it gets there.
    if (coin)
        if (auto* c = coin->GetComponent<CollectiblesMovement>()) {
            c->target = buttonCoin ? &buttonCoin->transform() : nullptr;
            c->id = 5;
            c->nonTarget = false;
            c->reward = _wonPay;
            c->Destroy();
        }
    // 12. The gift flies to the start button.
    if (gift) {
        if (auto* c = gift->GetComponent<CollectiblesMovement>()) {
            c->target = buttonStartMission ? &buttonStartMission->transform() : nullptr;
            c->id = 100;
            c->nonTarget = false;
            c->Destroy();
        }
        p.AddBoosters(additionalRewardID, kGiftBoosters);
        Global::Instance->SavePlayer(true);
    }
    // 13. Back to the menu.
    Show(buttonStartMission, true);
    Show(rewardButtonClaim, false);
    Toggle(rewardWindow);
    if (Extensions::Canvas) {
        Extensions::Canvas->Open(canvasMenu.Get());
        Extensions::Canvas->Close(canvasGame.Get());
    }
    if (Ads::Instance) Ads::Instance->ShowAdButton();
    // 14. The tank and the ice are restored for free.
    co_await engine::Seconds(0.5f);
    BonusFuel(false);
    BonusMaterialize(false);
}

// ---- coins ------------------------------------------------------------------------------

void Manager::AddMoney(int amount) { StartRoutine(AddMoneyRoutine(amount)); }

void Manager::ShowPaidMoney(int amount) { StartRoutine(CountMoneyRoutine(amount)); }

int Manager::PayMoney(int amount) {
    Global::Player& p = *Global::Instance->player;
    // Both counters stay within what the game counts in, raised by the same amount so
    // that they keep agreeing.
    const long long room = std::min<long long>(kMaxCoins - static_cast<long long>(p.money),
                                               std::numeric_limits<int>::max() - static_cast<long long>(p.moneyTotal));
    amount = static_cast<int>(std::clamp<long long>(amount, -static_cast<long long>(p.money), std::max(room, 0LL)));
    p.moneyTotal += amount;
    p.money += amount;
    return amount;
}

// Both coin routines change the record at once and then count the counter toward their
// own sum in about 20 steps. They count toward the sum they made rather than the record's
// coins as they are now: with two routines at once (a reward and a purchase), one that
// chased the other's sum would crawl there by its own small steps for seconds, or never
// get there with a step of nothing. Alone, the two are the same.
engine::Routine Manager::AddMoneyRoutine(int amount) { return CountMoneyRoutine(PayMoney(amount)); }

engine::Routine Manager::CountMoneyRoutine(int amount) {
    Global::Player& p = *Global::Instance->player;
    // Counted in double: a float's steps at a fortune's size are wider than a twentieth
    // of a small reward, so the count would never get there.
    const double target = p.money;
    double m = target - amount;
    Audio::Get().PlayCoins();
    for (;;) {
        if (m < target) {
            m += amount / 20.0;
            if (moneyText) moneyText->SetText(Global::FormatNumber(m));
            co_await engine::Seconds(0.02f);
            continue;
        }
        if (moneyText) moneyText->SetText(Global::FormatNumber(p.money));
        Global::Instance->SavePlayer(false);
        co_return;
    }
}

void Manager::TakeMoney(int amount) { StartRoutine(TakeMoneyRoutine(amount)); }

engine::Routine Manager::TakeMoneyRoutine(int amount) {
    Global::Player& p = *Global::Instance->player;
    amount = std::max(amount, 0);
    p.moneySpent = static_cast<int>(
        std::min<long long>(static_cast<long long>(p.moneySpent) + amount, std::numeric_limits<int>::max()));
    int m = p.money;
    p.money -= amount;
    const int target = p.money;
    Audio::Get().PlayCoins();
    for (;;) {
        if (target < m) {
            m -= std::max(amount / 20, 1);
            if (moneyText) moneyText->SetText(Global::FormatNumber(m));
            co_await engine::Seconds(0.02f);
            continue;
        }
        if (moneyText) moneyText->SetText(Global::FormatNumber(p.money));
        Global::Instance->SavePlayer(false);
        co_return;
    }
}

// ---- fuel ---------------------------------------------------------------------------------

void Manager::CollectedFuel() { StartRoutine(AddFuel()); }

engine::Routine Manager::AddFuel() {
    // Each frame at its end; the tank fills at 100 units a second.
    for (;;) {
        co_await Global::wait;
        // Within one unit of full the loop stops and the tank is set to exactly fuelMax, which
        // also trims the overshoot of a long frame.
        if (fuelCurrent < fuelMax - 1) {
            fuelCurrent += engine::Time::deltaTime() * 100;
            continue;
        }
        fuelCurrent = fuelMax;
        RefreshBonusAmount(3);
        co_return;
    }
}

// ---- the booster buttons ------------------------------------------------------------------

void Manager::BonusShield() {
    if (SpaceshipController::Instance)
        SpaceshipController::Instance->StartRoutine(SpaceshipController::Instance->ShieldRoutine());
    Global::Player& p = *Global::Instance->player;
    p.AddBoosters(static_cast<int>(BoosterIndex(Booster::Shield)), -1);
    RefreshBonusAmount(0);
    Global::Instance->SavePlayer(true);
    if (!bonusGrayed.empty() && bonusGrayed[0]) bonusGrayed[0]->SetActive(true);
}

void Manager::BonusExplode() {
    if (SpaceshipController::Instance) SpaceshipController::Instance->ActivateExplode();
    Global::Player& p = *Global::Instance->player;
    p.AddBoosters(static_cast<int>(BoosterIndex(Booster::Explode)), -1);
    RefreshBonusAmount(1);
    Global::Instance->SavePlayer(true);
    if (bonusGrayed.size() > 1 && bonusGrayed[1]) bonusGrayed[1]->SetActive(true);
}

void Manager::BonusMaterialize(bool take) {
    IceBehaviour* ice = IceBehaviour::Instance;
    if (!ice) return;
    // Tested before the stock is touched, so pressing the button with intact ice costs no booster.
    if (ice->durability >= 100) {
        ice->Show100Percent();
        return;
    }
    if (SpaceshipController::Instance) SpaceshipController::Instance->ActivateMaterialize();
    if (take) {
        Global::Instance->player->AddBoosters(static_cast<int>(BoosterIndex(Booster::Materialize)), -1);
        Global::Instance->SavePlayer(true);
    }
    RefreshBonusAmount(2);
}

void Manager::BonusFuel(bool take) {
    // The tank fills over the coming frames, while the stock, the label and the grey cover below
    // are dealt with in this call.
    StartRoutine(AddFuel());
    if (take) {
        Global::Instance->player->AddBoosters(static_cast<int>(BoosterIndex(Booster::Fuel)), -1);
        Global::Instance->SavePlayer(true);
    }
    RefreshBonusAmount(3);
    if (bonusGrayed.size() > 3 && bonusGrayed[3]) bonusGrayed[3]->SetActive(true);
}

}  // namespace floemark
