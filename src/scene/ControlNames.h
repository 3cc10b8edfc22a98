// The names of the controls a player taps, as the screens' builders give them: the one
// place floemark-sim's autopilot, its scripts' `tap NAME` and the tests take them from.
#pragma once

#include <array>

#include "game/progression/Boosters.h"

namespace floemark::controls {

// The first run.
inline constexpr const char* kLanguageConfirm = "LanguageConfirm";
inline constexpr const char* kPolicyAccept = "PolicyAccept";
inline constexpr const char* kNameInputField = "tutorial0_NameInputField";
inline constexpr const char* kTutorialConfirm = "TutorialConfirm";

// The menu.
inline constexpr const char* kStartMission = "ButtonStartMission";
inline constexpr const char* kEndless = "ButtonEndless";
inline constexpr const char* kBuySpaceship = "ButtonBuySpaceship";
inline constexpr const char* kAdvert = "ButtonAd";
inline constexpr const char* kWatchAdvert = "ButtonWatchAdvert";
inline constexpr const char* kClaimAdvert = "ButtonClaimAdvert";
inline constexpr const char* kLanguageClose = "ButtonLanguageClose";

// The spaceships window.
inline constexpr const char* kSpaceshipLock = "SpaceshipLock";
inline constexpr const char* kBuySpaceshipYes = "ButtonBuySpaceshipYes";

// The mission window's booster row and the purchase window, by booster id.
inline constexpr std::array<const char*, kBoosterCount> kBoosterChoices = {"BonusSelectShield", "BonusSelectExplode",
                                                                           "BonusSelectMaterialize", "BonusSelectFuel"};
inline constexpr const char* kBuyBooster = "ButtonBuyBooster";

// The booster buttons of a flight, by booster id.
inline constexpr std::array<const char*, kBoosterCount> kBoosterButtons = {"ButtonBonusShield", "ButtonBonusExplode",
                                                                           "ButtonBonusMaterialize", "ButtonBonusFuel"};

// The end of a run.
inline constexpr const char* kContinue = "ButtonContinue";
inline constexpr const char* kBackToStation = "ButtonBackToStation";
inline constexpr const char* kGiftBox = "GiftBox";
inline constexpr const char* kClaim = "ButtonClaim";

}  // namespace floemark::controls
