/*
 * Stands in for an advert network by building the advert as an overlay in the active scene. The
 * service hands out ads that keep a reference to it and read its options at each load and show, so
 * a change made through options() also reaches ads already created. A successful show uses up the
 * load and leaves a player component on the overlay, which counts down, reports the reward and
 * reports the closing through the ad.
 */
#include "engine/platform/TestAdvertService.h"

#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

// A function-local static is built on the first call, so the holder is ready however early Get or
// Set runs.
std::unique_ptr<AdvertService>& Current() {
    static std::unique_ptr<AdvertService> service;
    return service;
}

class TestRewardedAd;

// The advert on screen: counts down, then the reward is earned; the close control ends it.
class TestAdvertPlayer : public Component {
public:
    // Weak, so the overlay does not keep the ad alive: once its last owner lets go, the countdown
    // still runs but no reward or closed event is fired.
    std::weak_ptr<TestRewardedAd> ad;
    float remaining = 5;
    bool earned = false;
    Ref<Text> countdown;
    std::string earnedWords;

    void Update() override;
    void Close();
};

class TestRewardedAd : public RewardedAd, public std::enable_shared_from_this<TestRewardedAd> {
public:
    explicit TestRewardedAd(TestAdvertService& service) : service_(service) {}

    // A failed load also drops an earlier successful one, while loading an ad that is already
    // loaded fires no event.
    void Load() override {
        if (service_.options().failLoad) {
            loaded_ = false;
            Fire(onFailedToLoad);
            return;
        }
        if (loaded_) return;
        loaded_ = true;
        Fire(onLoaded);
    }
    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        Scene* scene = Scene::Active();
        if (!loaded_ || service_.options().failShow || !scene) {
            Fire(onFailedToShow);
            return;
        }
        // Cleared before the events, so one load pays for one show and a second Show without a new
        // Load fires onFailedToShow.
        loaded_ = false;
        BuildOverlay(*scene);
        Fire(onOpening);
    }

    void Earned() { Fire(onUserEarnedReward); }
    void Closed() { Fire(onClosed); }

private:
    void BuildOverlay(Scene& scene) {
        Scene::BuildScope build(scene);
        Canvas& canvas = Ui::CreateCanvas(scene, TestAdvertService::kOverlayName, 5000);
        Transform& root = canvas.transform();
        Image& backdrop = Ui::CreateImage(root, "Backdrop", {0, 0}, Color::Bytes(12, 14, 30));
        Ui::Rect(backdrop).StretchToParent();
        const AdvertWords& words = service_.words();
        Ui::CreateText(root, "Title", words.title, 16, {240, 40});
        Ui::Rect(Ui::CreateText(root, "Note", words.note, 8, {240, 40})).SetAnchoredPosition({0, -40});
        Text& count = Ui::CreateText(root, "Countdown", "", 16, {240, 30});
        Ui::Rect(count).SetAnchoredPosition({0, 60});
        auto& player = canvas.gameObject().AddComponent<TestAdvertPlayer>();
        // shared_from_this needs the ad to be owned by a shared_ptr, which CreateRewarded ensures.
        player.ad = shared_from_this();
        player.remaining = service_.options().seconds;
        player.countdown = &count;
        player.earnedWords = words.earned;
        Button& close = Ui::CreateButton(root, TestAdvertService::kCloseButtonName, words.close, {60, 22});
        Ui::Rect(close).SetAnchors({1, 1}, {1, 1});
        Ui::Rect(close).SetAnchoredPosition({-36, -20});
        Ref<TestAdvertPlayer> handle = &player;
        close.onClick.AddListener(player, [handle] {
            if (handle) handle->Close();
        });
    }

    // Not owned: the service must outlive its ads.
    TestAdvertService& service_;
    bool loaded_ = false;
};

void TestAdvertPlayer::Update() {
    if (earned) return;
    remaining -= Time::deltaTime();
    // Rounded up, so 4.2 seconds left reads 5; an overshoot below zero is held at 0.
    if (countdown) countdown->SetText(std::to_string(static_cast<int>(std::ceil(std::max(remaining, 0.0f)))));
    if (remaining > 0) return;
    // Set before the event, so later updates return early and the reward fires once per showing.
    earned = true;
    if (countdown) countdown->SetText(earnedWords);
    if (auto a = ad.lock()) a->Earned();
}

// Closing before the countdown ends fires onClosed without the reward.
void TestAdvertPlayer::Close() {
    scene().Destroy(&gameObject());
    if (auto a = ad.lock()) a->Closed();
}

}  // namespace

std::shared_ptr<RewardedAd> TestAdvertService::CreateRewarded(const std::string&) {
    return std::make_shared<TestRewardedAd>(*this);
}

std::optional<TestAdvertOptions> TestAdvertOptions::FromSetting(std::string_view setting) {
    TestAdvertOptions o;
    if (setting == "fail-load") o.failLoad = true;
    else if (setting == "fail-show") o.failShow = true;
    else if (!setting.empty()) return std::nullopt;
    return o;
}

// Creates a test service with default options when none is set, also after Set was given null.
AdvertService& AdvertService::Get() {
    auto& s = Current();
    if (!s) s = std::make_unique<TestAdvertService>();
    return *s;
}

void AdvertService::Set(std::unique_ptr<AdvertService> service) { Current() = std::move(service); }

}  // namespace engine
