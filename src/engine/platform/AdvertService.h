// Rewarded adverts, as the game asks for them: initialise the service, create an advert
// for a unit identifier, load it, ask whether it is loaded, show it, and hear its six
// events (loaded, failed to load, opening, failed to show, earned reward, closed). Events
// arrive on the main thread.
//
// The service in use is process-wide (AdvertService::Get). Where no advert network is
// linked into the build (the desktop), the local test service serves: a full-screen test
// advert with a countdown and a close control (TestAdvertService.h).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> onLoaded;
    std::function<void()> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onFailedToShow;
    std::function<void()> onUserEarnedReward;
    std::function<void()> onClosed;

protected:
    static void Fire(const std::function<void()>& event) {
        if (event) event();
    }
};

// The words a service shows of its own around an advert, in the player's language. An
// advert network brings its own; the local test service shows these.
struct AdvertWords {
    std::string title = "Test advert";
    std::string note = "A rewarded advert would play here.";
    std::string close = "Close";
    std::string earned = "Reward earned";
};

class AdvertService {
public:
    virtual ~AdvertService() = default;
    // Initialises the service; its completion report is of no interest to the game.
    virtual void Initialize() {}
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
    // The words for the adverts shown from now on.
    virtual void SetWords(const AdvertWords&) {}

    // The service in use: the local test service unless one was set.
    static AdvertService& Get();
    static void Set(std::unique_ptr<AdvertService> service);
};

}  // namespace engine
