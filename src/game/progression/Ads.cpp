/*
 * Takes a rewarded advert from the sliding button to the paid coin. Start creates one advert and
 * wires its events to the handlers; ShowAdButton slides the button in only if that advert is
 * loaded, and ShowAdvert puts the button away, silences the game and plays it. The earned event
 * merely reveals the claim button: ClaimAdReward is what raises the watched count, saves the
 * profile and launches the coin.
 */
#include "game/progression/Ads.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

using engine::Vector2;

void Ads::Awake() {
    const engine::GameConfig& c = engine::Platform::config();
    androidTestKey = c.androidTestKey;
    iosTestKey = c.iosTestKey;
    androidReleaseKey = c.androidReleaseKey;
    iosReleaseKey = c.iosReleaseKey;
}

void Ads::Start() {
    Instance = this;
    engine::AdvertService& service = engine::AdvertService::Get();
    service.Initialize();
    rewardedAd = service.CreateRewarded(androidReleaseKey);
    // The handlers reach this component through a handle: the advert may outlive it.
    engine::Ref<Ads> self = this;
    auto call = [self](void (Ads::*handler)()) {
        return [self, handler] {
            if (self) (self.Get()->*handler)();
        };
    };
    rewardedAd->onLoaded = call(&Ads::HandleRewardedAdLoaded);
    rewardedAd->onFailedToLoad = call(&Ads::HandleRewardedAdFailedToLoad);
    rewardedAd->onOpening = call(&Ads::HandleRewardedAdOpening);
    rewardedAd->onFailedToShow = call(&Ads::HandleRewardedAdFailedToShow);
    rewardedAd->onUserEarnedReward = call(&Ads::HandleUserEarnedReward);
    rewardedAd->onClosed = call(&Ads::HandleRewardedAdClosed);
    if (button_claimAdReward) button_claimAdReward->SetActive(false);
    // Loading starts once the handlers are attached, so no event of this first load can go
    // unheard.
    rewardedAd->Load();
}

void Ads::OnDestroy() {
    // Cleared only while it still points here, so another instance that has registered itself
    // since stays reachable.
    if (Instance == this) Instance = nullptr;
}

void Ads::HandleRewardedAdFailedToShow() {
    SwitchAudioAd(true);
    if (WindowAdvert) WindowAdvert->WindowChangeState();
}

void Ads::HandleUserEarnedReward() {
    if (button_claimAdReward) button_claimAdReward->SetActive(true);
}

// The flag works opposite to its name: true brings the sound back (soundtrack at 0.5, effects on),
// false silences both. A stored setting of 1 means switched off by the player, and that channel is
// then left alone either way.
void Ads::SwitchAudioAd(bool isMuted) {
    engine::KeyValueStore& store = engine::Platform::store();
    const bool musicOff = store.GetInt("settings_music") == 1;
    const bool sfxOff = store.GetInt("settings_sfx") == 1;
    // What the player switched off stays off.
    if (!musicOff && AudioSoundtrack::Instance) AudioSoundtrack::Instance->SetVolume(isMuted ? 0.5f : 0.0f);
    if (!sfxOff) Audio::Get().SetEnabled(isMuted);
}

bool Ads::CheckAdvertStatus() {
    if (!engine::Platform::device().IsNetworkReachable() || !rewardedAd) return false;
    rewardedAd->Load();
    return rewardedAd->IsLoaded();
}

void Ads::ShowAdButton() {
    if (!CheckAdvertStatus()) return;
    StopRoutine(showButtonHandle);
    showButtonHandle = StartRoutine(Move(visiblePos, 0.5f, &velocityShow));
}

void Ads::HideButton() {
    StopRoutine(showButtonHandle);
    StopRoutine(hideButtonHandle);
    hideButtonHandle = StartRoutine(Move(hiddenPos, 0.1f, &velocityHide));
}

// `e` approximates exp(-x) and stays between 0 and 1 however long the frame. With T 0.5 and dt
// 0.02, omega is 4, x 0.08 and e about 0.923: a resting button at -170 bound for -100 moves to
// about -169.8 and gains a velocity near 20.7.
Vector2 Ads::SpringStep(Vector2 p, Vector2 q, Vector2& v, float T, float dt) {
    T = std::max(0.0001f, T);
    float omega = 2 / T;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 d = p - q;
    Vector2 k = (v + d * omega) * dt;
    v = (v - k * omega) * e;
    Vector2 next = q + (d + k) * e;
    // Past the target: stop on it.
    if (Vector2::Dot(q - p, next - q) > 0) {
        next = q;
        v = {0, 0};
    }
    return next;
}

// Takes one spring step per pass and snaps to the target within 0.1 of it, since the spring alone
// only creeps closer. The button is checked again after each wait because it may be gone by then.
engine::Routine Ads::Move(Vector2 target, float smoothTime, Vector2* velocity) {
    for (;;) {
        if (!buttonAd) co_return;
        engine::Transform& t = buttonAd->transform();
        Vector2 p = t.localPosition().xy();
        if (Vector2::Distance(p, target) <= 0.1f) {
            t.SetLocalPosition({target.x, target.y, 0});
            co_return;
        }
        Vector2 next = SpringStep(p, target, *velocity, smoothTime, engine::Time::deltaTime());
        t.SetLocalPosition({next.x, next.y, 0});
        co_await Global::wait;
    }
}

void Ads::RefreshAdReward() {
    std::string reward = std::to_string(Reward(Global::Instance->player->watchedAds));
    if (adReward1Label) adReward1Label->SetText(reward);
    if (adReward2Label) adReward2Label->SetText(reward);
}

void Ads::ShowAdvert() {
    if (buttonAd) buttonAd->transform().SetLocalPosition({hiddenPos.x, hiddenPos.y, 0});
    SwitchAudioAd(false);
    engine::AdvertService::Get().SetWords({Language::Text("ad_testtitle"), Language::Text("ad_testnote"),
                                           Language::Text("ad_testclose"), Language::Text("ad_testearned")});
    if (rewardedAd) rewardedAd->Show();
}

void Ads::ClaimAdReward() {
    SwitchAudioAd(true);
    if (WindowAdvert) WindowAdvert->WindowChangeState();
    if (button_claimAdReward) button_claimAdReward->SetActive(false);
    Global::Player& p = *Global::Instance->player;
    // Fixed before the count goes up: with 5 adverts watched this one pays 205, the figure
    // RefreshAdReward shows for that count, and the count then becomes 6.
    const int amount = Reward(p.watchedAds);
    engine::GameObject* coin = nullptr;
    if (coinPrefab) {
        engine::Vector3 at = coinPos ? coinPos->position() : engine::Vector3{};
        coin = &scene().Instantiate(coinPrefab, canvasActive.Get(), at, 0);
    }
    // Capping before adding avoids overflow: a count already at kMaxCount drops by one and returns
    // to kMaxCount.
    p.watchedAds = std::min(p.watchedAds, kMaxCount - 1) + 1;
    Global::Instance->SavePlayer(true);
    if (coin)
        if (auto* c = coin->GetComponent<CollectiblesMovement>()) {
            c->id = 9;
            c->target = targetCoin;
            c->amount = amount;
            c->collected = true;
            c->nonTarget = false;
            c->Destroy();
        }
}

}  // namespace floemark
