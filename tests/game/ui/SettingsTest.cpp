/*
 * Runs the settings component on a small scene and checks what its three switches do to the
 * key-value store, the music volume, the sound switch and the marker sprites. A stored 1 means
 * that music or sound effects are off, so a toggle that is on silences them. Stored values take
 * effect in the first step after Build, so a test that needs them writes the store before it calls
 * Build. A later change takes two calls, SetIsOn on the toggle and then the matching
 * OnValueChanged handler, and its effect is checked without another step.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/ui/Settings.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::GameTestWorld;

struct SettingsFixture : ::testing::Test {
    GameTestWorld w;
    Settings* settings = nullptr;
    engine::AudioSource* music = nullptr;

    // Not part of SetUp, so that a test can fill the store first. The canvas, toggles and music
    // are all created and linked while the build scope is alive.
    void Build() {
        engine::Scene::BuildScope build(w.world.scene);
        auto& canvas = engine::Ui::CreateCanvas(w.world.scene, "Settings", 10);
        settings = &canvas.gameObject().AddComponent<Settings>();
        settings->toggleMusic = &engine::Ui::CreateToggle(canvas.transform(), "Music", "", {60, 20});
        settings->toggleSFX = &engine::Ui::CreateToggle(canvas.transform(), "Sfx", "", {60, 20});
        settings->toggleColorblind = &engine::Ui::CreateToggle(canvas.transform(), "Colorblind", "", {60, 20});
        auto& musicObject = w.world.scene.CreateObject("Music");
        music = &musicObject.AddComponent<engine::AudioSource>();
        musicObject.AddComponent<AudioSoundtrack>().audioSource = music;
    }
};

TEST_F(SettingsFixture, TheFirstRunWritesTheThreeSwitchesOff) {
    Build();
    // Starts from a volume other than 0.5, so the later check shows that loading the settings
    // really wrote it.
    music->volume = 1;
    w.Step();
    for (const char* key : {"settings_music", "settings_sfx", "settings_colorblind"}) {
        // HasKey shows that the key was written; a 0 from GetInt alone might just be the answer
        // for an absent key.
        EXPECT_TRUE(Platform::store().HasKey(key)) << key;
        EXPECT_EQ(Platform::store().GetInt(key), 0) << key;
    }
    EXPECT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(w.audio->isEnabled);
}

TEST_F(SettingsFixture, StoredSwitchesApplyAtLoadAndChangesApplyAtOnce) {
    Platform::store().SetInt("settings_music", 1);
    Platform::store().SetInt("settings_sfx", 1);
    Build();
    w.Step();
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_FALSE(w.audio->isEnabled);
    // These flags are static, so all Settings objects share them.
    EXPECT_TRUE(Settings::isMusicDisabled && Settings::isSFXDisabled);
    settings->toggleMusic->SetIsOn(false);
    settings->OnValueChangedMusic();
    EXPECT_EQ(music->volume, 0.5f);
    EXPECT_EQ(Platform::store().GetInt("settings_music"), 0);
}

TEST_F(SettingsFixture, ColourBlindModeSwapsVisibleMarkersAtOnceAndHiddenOnesWhenShown) {
    Build();
    // Makes a small opaque grey sprite; the two shades give the normal and the colour-blind
    // picture distinct contents.
    auto picture = [](uint8_t shade) {
        return engine::Sprite::FromPicture(engine::Picture(2, 2, {shade, shade, shade, 255}));
    };
    auto normal = picture(10), blind = picture(20);
    engine::Transform& canvas = settings->transform();
    auto marker = [&](const char* name) {
        auto& image = engine::Ui::CreateImage(canvas, name, {10, 10});
        auto& m = image.gameObject().AddComponent<RequirementColorblind>();
        m.isRed = true;
        m.sprite_red_normal = normal;
        m.sprite_red_colorblind = blind;
        return &image;
    };
    engine::Image* shown = marker("Shown");
    engine::Image* hidden = marker("Hidden");
    // Hidden before the first step and still hidden when the mode changes, so this marker can pick
    // up the new sprite only on being shown.
    hidden->gameObject().SetActive(false);
    w.Step();
    EXPECT_EQ(shown->sprite(), normal);
    settings->toggleColorblind->SetIsOn(true);
    settings->OnValueChangedColorblind();
    EXPECT_EQ(shown->sprite(), blind);
    // Claims just that the hidden marker was left alone, not which sprite it holds meanwhile.
    EXPECT_NE(hidden->sprite(), blind);
    hidden->gameObject().SetActive(true);
    EXPECT_EQ(hidden->sprite(), blind);
}

TEST(Settings, ThePrivacyPageIsOnTheConfiguredHostOverHttps) {
    GameTestWorld w;
    // Without a configured host the result is empty, not a link with a gap in it. The second call
    // sees the new host, so the link is built from the current configuration.
    EXPECT_EQ(Settings::PrivacyUrl(), "");
    engine::GameConfig c;
    c.privacyHost = "example.org";
    Platform::Provide(c);
    EXPECT_EQ(Settings::PrivacyUrl(), "https://example.org/privacy-policy");
}

}  // namespace
}  // namespace floemark
