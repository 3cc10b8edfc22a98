// Rewarded adverts: when an advert is ready a button slides into the menu; it opens the
// advert window, which shows the reward; the advert plays with the game's sound silenced;
// once the service reports the reward earned a claim button appears, and claiming flies a
// coin to the counter that pays 200 coins plus one per advert watched before.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "game/progression/Rewards.h"

namespace engine {
class RewardedAd;
class Text;
}  // namespace engine

namespace floemark {

class WindowsSystem;

class Ads : public engine::Component {
public:
    static inline Ads* Instance = nullptr;
    std::string androidTestKey, iosTestKey;
    std::string androidReleaseKey, iosReleaseKey;
    engine::Ref<WindowsSystem> WindowAdvert;
    engine::Ref<engine::GameObject> buttonAd;
    engine::Template coinPrefab;
    engine::Ref<engine::GameObject> button_claimAdReward;
    engine::Ref<engine::Transform> canvasActive;
    engine::Ref<engine::Transform> targetCoin;
    engine::Ref<engine::Transform> coinPos;
    engine::Ref<engine::Text> adReward1Label, adReward2Label;
    engine::Vector2 hiddenPos{-170, -155};
    engine::Vector2 visiblePos{-100, -155};
    engine::RoutineHandle showButtonHandle, hideButtonHandle;
    engine::Vector2 velocityShow, velocityHide;
    std::shared_ptr<engine::RewardedAd> rewardedAd;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowAdButton();
    void HideButton();
    bool CheckAdvertStatus();
    void RefreshAdReward();
    void ShowAdvert();
    void ClaimAdReward();
    void SwitchAudioAd(bool isMuted);

    void HandleRewardedAdLoaded() {}
    void HandleRewardedAdFailedToLoad() { SwitchAudioAd(true); }
    void HandleRewardedAdOpening() { SwitchAudioAd(false); }
    void HandleRewardedAdFailedToShow();
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed() { SwitchAudioAd(true); }

    // One step of the critically damped spring that moves the button: from `p` toward `q`
    // with velocity `v` (updated), smooth time `T`, frame duration `dt`.
    static engine::Vector2 SpringStep(engine::Vector2 p, engine::Vector2 q, engine::Vector2& v, float T, float dt);
    // The coins the next advert pays.
    static int Reward(int watchedAds) { return AdvertReward(watchedAds); }

private:
    engine::Routine Move(engine::Vector2 target, float smoothTime, engine::Vector2* velocity);
};

}  // namespace floemark
