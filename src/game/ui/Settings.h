// The settings window: three switches (music off, sound effects off, colour-blind mode)
// kept in the device's store and applied at every load of the scene, the language
// window, the about window and the privacy-policy link. Colour-blind mode swaps the
// pictures of the blue, red and green requirement markers for ones told apart by shape.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasGroup;
class Sprite;
class Toggle;
}  // namespace engine

namespace floemark {

class WindowsSystem;

class Settings : public engine::Component {
public:
    static inline bool isMusicDisabled = false;
    static inline bool isSFXDisabled = false;
    static inline bool isColorblindSelected = false;
    engine::Ref<engine::Toggle> toggleMusic;
    engine::Ref<engine::Toggle> toggleSFX;
    engine::Ref<engine::Toggle> toggleColorblind;
    engine::Ref<WindowsSystem> WindowCredits;
    engine::Ref<engine::CanvasGroup> WindowLanguage;
    static inline Settings* Instance = nullptr;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Start() override;
    // The back key closes the language window while it shows.
    void Update() override;

    void OnValueChangedMusic();
    void OnValueChangedSFX();
    void OnValueChangedColorblind();
    void OpenLanguageWindow();
    void CloseLanguageWindow();
    void OpenCreditsWindow();
    void OpenPrivacy();
    // The language window lies over every dialog while it shows (fading in or out too):
    // the back key is its alone.
    bool LanguageWindowShows() const;

    // The privacy page on the configured host; empty when none is configured.
    static std::string PrivacyUrl();

private:
    bool languageOpen_ = false;  // opened and not yet sent away
};

class RequirementColorblind : public engine::Component {
public:
    bool isRed = false, isGreen = false, isBlue = false;
    std::shared_ptr<engine::Sprite> sprite_red_normal, sprite_red_colorblind;
    std::shared_ptr<engine::Sprite> sprite_green_normal, sprite_green_colorblind;
    std::shared_ptr<engine::Sprite> sprite_blue_normal, sprite_blue_colorblind;

    void OnEnable() override { Set(); }
    // Shows the picture of the marker's colour in the current mode.
    void Set();
};

}  // namespace floemark
