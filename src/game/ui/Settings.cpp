/*
 * Keeps three switches in step with the device's store and opens the language, credits and privacy
 * pages. At start the stored values go into the toggles silently and each change handler is called
 * once, so loading and a player's tap share one path: read the toggle, store it, apply it. The
 * music and effects toggles are reversed, on meaning silenced, while the colour-blind one is
 * direct. The language window needs a flag of its own because its object stays active while it
 * fades out.
 */
#include "game/ui/Settings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/audio/Audio.h"
#include "game/ui/Extensions.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

using engine::Platform;

namespace {
void Store(const char* key, bool on) {
    Platform::store().SetInt(key, on ? 1 : 0);
    Platform::store().Save();
}
// A missing toggle reads as off, which for music and effects means that they play.
bool IsOn(const engine::Ref<engine::Toggle>& t) { return t && t->isOn(); }
}  // namespace

void Settings::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Settings::Start() {
    engine::KeyValueStore& store = Platform::store();
    // Each toggle must be set before its handler runs: the handler writes the toggle's state back
    // to the store and would overwrite the saved choice. Any stored value other than 1 counts as
    // off.
    if (toggleMusic) toggleMusic->SetIsOnWithoutNotify(store.GetInt("settings_music") == 1);
    if (toggleSFX) toggleSFX->SetIsOnWithoutNotify(store.GetInt("settings_sfx") == 1);
    if (toggleColorblind) toggleColorblind->SetIsOnWithoutNotify(store.GetInt("settings_colorblind") == 1);
    OnValueChangedMusic();
    OnValueChangedSFX();
    OnValueChangedColorblind();
}

void Settings::OnValueChangedMusic() {
    bool off = IsOn(toggleMusic);
    Store("settings_music", off);
    // The volume is either 0 or 0.5; the choice is stored and the flag set even when no soundtrack
    // exists.
    if (AudioSoundtrack::Instance) AudioSoundtrack::Instance->SetVolume(off ? 0.0f : 0.5f);
    isMusicDisabled = off;
}

void Settings::OnValueChangedSFX() {
    bool off = IsOn(toggleSFX);
    Store("settings_sfx", off);
    Audio::Get().SetEnabled(!off);
    isSFXDisabled = off;
}

void Settings::OnValueChangedColorblind() {
    bool on = IsOn(toggleColorblind);
    Store("settings_colorblind", on);
    // Set before the loop, because every marker's Set reads this flag to choose its picture.
    isColorblindSelected = on;
    for (RequirementColorblind* marker : scene().FindObjectsOfType<RequirementColorblind>())
        if (marker->isActiveAndEnabled()) marker->Set();
}

void Settings::Update() {
    // Both tests are needed: the flag can stay set when the window is hidden along with its
    // parent, and the object alone is still active during the fade out, when another back press
    // would close it again.
    if (engine::Input::backKeyDown() && languageOpen_ && LanguageWindowShows()) CloseLanguageWindow();
}

bool Settings::LanguageWindowShows() const {
    return WindowLanguage && WindowLanguage->gameObject().activeInHierarchy();
}

void Settings::OpenLanguageWindow() {
    if (!WindowLanguage) return;
    languageOpen_ = true;
    // Undoes the block that closing put on the window's input.
    WindowLanguage->SetBlocksRaycasts(true);
    // Made transparent before it is activated, so it does not flash at its old opacity.
    WindowLanguage->SetAlpha(0);
    WindowLanguage->gameObject().SetActive(true);
    if (Korvanti::Extensions::Canvas) Korvanti::Extensions::Canvas->Open(WindowLanguage.Get());
}

void Settings::CloseLanguageWindow() {
    // Cleared at once rather than after the fade, so the back key stops counting for this window.
    languageOpen_ = false;
    // While it fades out it is gone for the player's taps: they reach the settings beneath.
    if (WindowLanguage) WindowLanguage->SetBlocksRaycasts(false);
    if (WindowLanguage && Korvanti::Extensions::Canvas) Korvanti::Extensions::Canvas->Close(WindowLanguage.Get());
}

void Settings::OpenCreditsWindow() {
    if (WindowCredits) WindowCredits->WindowChangeState();
}

std::string Settings::PrivacyUrl() {
    const std::string& host = Platform::config().privacyHost;
    // The configured host comes without a scheme. An empty one gives an empty address, on which
    // OpenPrivacy does nothing.
    return host.empty() ? std::string() : "https://" + host + "/privacy-policy";
}

void Settings::OpenPrivacy() {
    std::string url = PrivacyUrl();
    if (!url.empty()) Platform::links().Open(url);
}

void RequirementColorblind::Set() {
    const bool cb = Settings::isColorblindSelected;
    std::shared_ptr<engine::Sprite> picture;
    // With several colours set, the last of red, green, blue wins.
    if (isRed) picture = cb ? sprite_red_colorblind : sprite_red_normal;
    if (isGreen) picture = cb ? sprite_green_colorblind : sprite_green_normal;
    if (isBlue) picture = cb ? sprite_blue_colorblind : sprite_blue_normal;
    // With no colour set, or no picture for the one chosen, the marker keeps what it shows.
    if (!picture) return;
    if (auto* image = GetComponent<engine::Image>()) {
        // An interface image is the only thing changed on its object; without one, a sprite
        // renderer and a mask both get the picture, so their shapes stay alike.
        image->SetSprite(picture);
        return;
    }
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(picture);
    if (auto* mask = GetComponent<engine::SpriteMask>()) mask->SetSprite(picture);
}

}  // namespace floemark
