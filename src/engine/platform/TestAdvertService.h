// The local test advert service: loading always succeeds at once (unless told to fail),
// and showing puts a full-screen test advert over the game for a few seconds of game time
// with a visible countdown and a close control. The reward is earned when the countdown
// ends; closing fires the closed event. It can be told to fail to load or to show, so the
// game's failure paths can be tried.
#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/AdvertService.h"

namespace engine {

struct TestAdvertOptions {
    bool failLoad = false;
    bool failShow = false;
    float seconds = 5;  // how long the advert runs before its reward is earned

    // From the configuration's setting: "" plays, "fail-load", "fail-show"; nullopt for
    // anything else.
    static std::optional<TestAdvertOptions> FromSetting(std::string_view setting);
};

class TestAdvertService : public AdvertService {
public:
    explicit TestAdvertService(TestAdvertOptions options = {}) : options_(options) {}
    std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) override;

    TestAdvertOptions& options() { return options_; }
    void SetWords(const AdvertWords& words) override { words_ = words; }
    const AdvertWords& words() const { return words_; }
    // The name of the advert's scene object and of its close button.
    static constexpr const char* kOverlayName = "TestAdvert";
    static constexpr const char* kCloseButtonName = "ButtonCloseAdvert";

private:
    TestAdvertOptions options_;
    AdvertWords words_;
};

}  // namespace engine
