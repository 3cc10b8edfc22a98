// The localised text components: the larger font for scripts that need it, and the
// companion that keeps a text invisible until a language table is active.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Ui.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguagePresentsFix.h"
#include "game/localisation/LanguageText.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using testing_support::GameTestWorld;

struct TextFixture : ::testing::Test {
    GameTestWorld w;

    void SetUp() override {
        w.MakeText("Anchor");  // the canvas
        w.Step();
    }
    engine::Text& AddText(const char* name, const char* key, bool presentsFix, int size = 8) {
        engine::Scene::BuildScope build(w.world.scene);
        auto& t = engine::Ui::CreateText(*w.canvasRoot, name, "presents:", size, {100, 20});
        t.gameObject().AddComponent<LanguageText>().value = key;
        if (presentsFix) t.gameObject().AddComponent<LanguagePresentsFix>();
        return t;
    }
};

TEST_F(TextFixture, AStoredJapaneseOrKoreanChoiceEnlargesTheTextOnceAndAnotherOneRestoresIt) {
    for (const char* lang : {"jp", "ko"}) {
        engine::Text& t = AddText(lang, "menu_wbsinfo", false, 9);
        w.Step();
        // The first-run path: English through the static step while the record says otherwise.
        w.player().lang = lang;
        Language::SetLanguage("en");
        w.Step();
        EXPECT_EQ(t.text(), "Mission details:") << lang;
        EXPECT_EQ(t.fontSize(), 13) << lang;

        // Each enable reads the design size again; the enlargement is not taken for it.
        for (int i = 0; i < 3; ++i) {
            t.gameObject().SetActive(false);
            t.gameObject().SetActive(true);
            w.Step();
        }
        EXPECT_EQ(t.fontSize(), 13) << lang;

        w.language->SetLang("en");
        EXPECT_EQ(t.fontSize(), 9) << lang;
        Language::isSet = false;
    }
}

TEST_F(TextFixture, ADesignSizeChangedWhileHiddenIsTakenAtTheNextEnable) {
    engine::Text& t = AddText("Resized", "menu_wbsinfo", false, 9);
    w.language->SetLang("en");
    w.Step();
    t.gameObject().SetActive(false);
    t.SetFontSize(11);
    t.gameObject().SetActive(true);
    EXPECT_EQ(t.fontSize(), 11);
}

TEST_F(TextFixture, APresentsTextIsInvisibleUntilATableIsActiveThenOpaqueInOneStep) {
    engine::Text& presents = AddText("Presents", "menu_titlepresents", true);
    w.Step();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(presents.color().a, 0.0f) << "frame " << i;
        w.Step();
    }
    EXPECT_EQ(presents.text(), "presents:");
    Language::SetLanguage("pl");
    w.Step();
    EXPECT_EQ(presents.color(), engine::Color::White());
    EXPECT_EQ(presents.text(), *Language::Find("menu_titlepresents"));
}

TEST_F(TextFixture, APresentsTextHiddenBeforeItsTableShowsOnceShownAgain) {
    engine::Text& presents = AddText("Presents", "menu_titlepresents", true);
    w.Step();
    presents.gameObject().SetActive(false);  // its wait is cut here
    w.language->SetLang("it");
    w.Step();
    presents.gameObject().SetActive(true);
    w.Step();
    EXPECT_EQ(presents.color(), engine::Color::White());
}

TEST_F(TextFixture, APresentsTextMadeAfterTheTableIsVisibleFromItsFirstFrame) {
    w.language->SetLang("es");
    engine::Text& presents = AddText("Presents", "menu_titlepresents", true);
    w.Step();
    EXPECT_EQ(presents.color(), engine::Color::White());
    EXPECT_EQ(presents.text(), *Language::Find("menu_titlepresents"));
}

}  // namespace
}  // namespace floemark
