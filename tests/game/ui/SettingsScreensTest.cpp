// The settings' own screens in the game's scene, as a player opens them from the menu:
// the language window over the settings and the about window.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/sim/ScreenCommands.h"
#include "engine/core/Application.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageTables.h"
#include "game/localisation/LanguageText.h"
#include "scene/WindowKit.h"
#include "support/FirstRunPlayer.h"

namespace floemark {
namespace {

using testing_support::FirstRunPlayer;

// A player in the menu, in German; `config` is the configuration's text, or empty.
struct Menu {
    explicit Menu(const std::string& config = {}) {
        if (!config.empty()) std::ofstream(dir.path() / "floemark.json") << config;
        player =
            std::make_unique<FirstRunPlayer>(config.empty() ? std::string() : (dir.path() / "floemark.json").string());
        std::ofstream(dir.path() / "profile.json")
            << R"({"objectId":"LOCAL","nickname":"Pilot","money":0,"moneyTotal":0,"moneySpent":0,)"
               R"("level":3,"lang":"de"})";
        EXPECT_EQ(RestoreProfile((dir.path() / "profile.json").string()), std::nullopt);
        EXPECT_EQ(player->Play("wait menu 30\nseconds 1\ntap ButtonSettings\nseconds 1.5\n"), "");
    }
    ~Menu() { engine::Application::ResetQuit(); }
    std::string Windows() { return player->host().State()["windows"].dump(); }
    bool Shows(const char* name) {
        engine::GameObject* o = player->Named(name);
        return o && o->activeInHierarchy();
    }

    platform_test::TempDir dir;
    std::unique_ptr<FirstRunPlayer> player;
};

TEST(SettingsScreens, TheBackKeyClosesTheLanguageWindowAloneAndThenTheSettings) {
    Menu m;
    ASSERT_EQ(m.player->Play("tap ButtonLanguage\nseconds 1.5\n"), "");
    ASSERT_TRUE(m.Shows("WindowLanguage"));
    // The first press closes what the player sees on top, nothing beneath.
    ASSERT_EQ(m.player->Play("key escape\nseconds 0.5\n"), "");
    EXPECT_EQ(m.Windows(), R"(["WindowSettings"])");
    // Pressed again while it fades out, it does not reach the settings beneath.
    ASSERT_EQ(m.player->Play("key escape\nseconds 1.5\n"), "");
    EXPECT_FALSE(m.Shows("WindowLanguage"));
    EXPECT_EQ(m.Windows(), R"(["WindowSettings"])");
    ASSERT_EQ(m.player->Play("key escape\nseconds 1\n"), "");
    EXPECT_EQ(m.Windows(), "[]");
    ASSERT_EQ(m.player->Play("key escape\nseconds 1\n"), "");
    EXPECT_EQ(m.Windows(), R"(["WindowExit"])") << "with nothing open, the press asks to quit";
}

// The language in force is marked in the list, and the mark follows a switch.
TEST(SettingsScreens, TheLanguageListMarksTheLanguageInForce) {
    Menu m;
    ASSERT_EQ(m.player->Play("tap ButtonLanguage\nseconds 1.5\n"), "");
    auto marked = [&] {
        std::vector<std::string> out;
        for (std::string_view code : LanguageTables::Codes())
            if (m.player->Named("ButtonLanguage_" + std::string(code))
                    ->transform()
                    .Find("Chosen")
                    ->gameObject()
                    .activeSelf())
                out.emplace_back(code);
        return out;
    };
    auto face = [&](const char* code) {
        return m.player->Named(std::string("ButtonLanguage_") + code)->GetComponent<engine::Image>()->sprite();
    };
    EXPECT_EQ(marked(), std::vector<std::string>{"de"});
    EXPECT_EQ(face("de"), kit::Look::Get().buttonChosen);
    EXPECT_EQ(face("en"), kit::Look::Get().button);
    ASSERT_EQ(m.player->Play("tap ButtonLanguage_it\nframes 2\n"), "");
    EXPECT_EQ(marked(), std::vector<std::string>{"it"});
    EXPECT_EQ(face("it"), kit::Look::Get().buttonChosen);
    EXPECT_EQ(face("de"), kit::Look::Get().button);
}

// Once it is closed, the list no longer catches taps while it fades out: the settings
// beneath take them at once.
TEST(SettingsScreens, AClosedLanguageListTakesNoTapsWhileItFades) {
    Menu m;
    ASSERT_EQ(m.player->Play("tap ButtonLanguage\nseconds 1.5\ntap ButtonLanguageClose\nframes 2\n"), "");
    ASSERT_TRUE(m.Shows("WindowLanguage")) << "still fading out";
    EXPECT_EQ(m.player->Play("tap ButtonCredits\nseconds 1.5\n"), "");
    EXPECT_EQ(m.Windows(), R"(["WindowSettings","WindowCredits"])");
}

TEST(SettingsScreens, TheAboutWindowSpeaksThePlayersLanguageAndGivesTheAddressOnlyWhenThereIsOne) {
    struct Case {
        std::string config;
        std::string address;  // shown, or empty for none
    };
    for (const Case& c :
         {Case{"", ""}, Case{R"({"contactEmail": "hallo@floemark.example.org"})", "hallo@floemark.example.org"}}) {
        SCOPED_TRACE(c.config);
        Menu m(c.config);
        ASSERT_EQ(m.player->Play("tap ButtonCredits\nseconds 1.5\n"), "");
        auto* made = m.player->Named("CreditsText")->GetComponent<engine::Text>();
        EXPECT_EQ(made->text().rfind("Entwickelt mit SDL2", 0), 0u) << made->text();
        EXPECT_EQ(m.Shows("CreditsTranslate"), !c.address.empty()) << "the sentence about the address below";
        EXPECT_EQ(m.Shows("CreditsContact"), !c.address.empty());
        if (!c.address.empty() && m.Shows("CreditsContact")) {
            EXPECT_EQ(m.player->Named("CreditsContact")->GetComponent<engine::Text>()->text(), c.address);
        }
    }
}

}  // namespace
}  // namespace floemark
