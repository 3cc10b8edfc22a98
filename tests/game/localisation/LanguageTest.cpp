// Switching the language: the table, the record's choice and when it is saved, the
// registered texts on and off screen, the information panel, and codes that are not ours.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Console.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "engine/ui/Ui.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/localisation/LanguageText.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::GameTestWorld;

// Expected words are taken from the tables, so rewording a translation does not break these tests.
// The copy makes a std::string that can be compared with a text's words or set on it.
std::string Table(std::string_view code, std::string_view key) {
    return std::string(LanguageTables::Text(code, key).value_or("<no such text>"));
}

// Each test gets a world of its own and a panel showing "design words", which no switch writes, so
// an untouched panel can be told from a translated one.
struct LanguageFixture : ::testing::Test {
    GameTestWorld w;
    engine::Text* panel = nullptr;

    void SetUp() override {
        panel = w.MakeText("TextPanelInfo");
        panel->SetText("design words");
        w.manager->textPanelInfo = panel;
        w.Step();
    }
    // The quiet setting belongs to the console, not to the world, so it would outlast the test
    // that turned it on. TearDown also runs after a failed ASSERT.
    void TearDown() override { engine::Console::SetQuiet(false); }

    // A screen text bound to `key`, built as the scene's builders build: fields set
    // before it wakes.
    LanguageText& AddText(engine::Transform& parent, const char* name, const char* key) {
        engine::Scene::BuildScope build(w.world.scene);
        // The starting words are made from the name, "design Title" for "Title", so a test can see
        // whether a text has been translated yet.
        auto& t = engine::Ui::CreateText(parent, name, std::string("design ") + name, 8, {100, 20});
        auto& l = t.gameObject().AddComponent<LanguageText>();
        l.value = key;
        return l;
    }
    // Hangs the text straight on the canvas; the other overload is for texts whose parents get
    // hidden.
    LanguageText& AddText(const char* name, const char* key) { return AddText(*w.canvasRoot, name, key); }
    static const std::string& Shown(const LanguageText& l) { return l.text->text(); }
};

TEST_F(LanguageFixture, ASwitchDuringStartUpIsKeptInMemoryAndOneAfterItIsSaved) {
    w.player().objectId = "device1";
    w.language->SetLang("pl");
    EXPECT_EQ(w.player().lang, "pl");
    EXPECT_FALSE(Platform::store().HasKey("playerSave")) << "start-up saves the record itself";

    // This flag is the only thing that changes between the two halves: before it a switch alters
    // the record in memory, after it the same call also writes the store.
    w.manager->startFinished = true;
    w.language->SetLang("de");
    ASSERT_TRUE(Platform::store().HasKey("playerSave"));
    // Read back into a fresh record, so the code comes from what was stored and not from the
    // player in memory.
    Global::Player stored;
    engine::RecordJson::Read(Platform::store().GetString("playerSave"), stored);
    EXPECT_EQ(stored.lang, "de");
    EXPECT_TRUE(Language::isSet);
    EXPECT_EQ(Language::Text("menu_wbsplay"), Table("de", "menu_wbsplay"));
}

TEST_F(LanguageFixture, TextsKeepTheirWordsUntilTheFirstSwitchThenFollowEverySwitch) {
    LanguageText& title = AddText("Title", "settings_title");
    LanguageText& yes = AddText("Yes", "menu_yes");
    // Frames alone must not translate anything; only a switch does.
    w.Step(5);
    EXPECT_FALSE(Language::isSet);
    EXPECT_EQ(Shown(title), "design Title");
    EXPECT_EQ(panel->text(), "design words");
    // Texts enter the list although no table is active yet, which is how the first switch can
    // reach them. Fatal, because the next line indexes the list.
    ASSERT_EQ(w.language->languageTexts.size(), 2u);
    EXPECT_EQ(w.language->languageTexts[0].Get(), &title) << "registration order";

    w.language->SetLang("ru");
    EXPECT_EQ(Shown(title), Table("ru", "settings_title")) << "written in the switch itself";
    EXPECT_EQ(Shown(yes), Table("ru", "menu_yes"));
    EXPECT_EQ(panel->text(), Table("ru", "menu_selectmission"));

    // The same language again rebuilds the table and writes every text and the panel anew,
    // whatever they showed meanwhile.
    title.text->SetText("stale");
    yes.text->SetText("stale");
    // The panel may hold a proper translation of another key, and a switch still puts the start
    // prompt back.
    panel->SetText(Table("ru", "over_missionfailed"));
    w.language->SetLang("ru");
    // The rebuilt table replaces the old one: its size stays at one table's worth of keys instead
    // of growing.
    EXPECT_EQ(Language::text.size(), LanguageTables::KeyCount());
    EXPECT_EQ(Shown(title), Table("ru", "settings_title"));
    EXPECT_EQ(Shown(yes), Table("ru", "menu_yes"));
    EXPECT_EQ(panel->text(), Table("ru", "menu_selectmission"));
}

TEST_F(LanguageFixture, ATextUnderAnInactiveParentCatchesUpWhenItIsShown) {
    engine::GameObject& window = engine::Ui::CreateObject(*w.canvasRoot, "Window");
    // The caption sits two levels below the window, so hiding the window leaves the flags of the
    // caption and its row on. Looking only at the text's own flag or its direct parent would miss
    // it.
    engine::GameObject& row = engine::Ui::CreateObject(window.transform(), "Row");
    LanguageText& caption = AddText(row.transform(), "Caption", "bonus_title");
    w.Step();
    w.language->SetLang("en");
    ASSERT_EQ(Shown(caption), "Buy booster");

    window.SetActive(false);
    w.language->SetLang("fr");
    EXPECT_EQ(Shown(caption), "Buy booster") << "not refreshed while hidden";
    // Lets the switch lie several frames back, so that what updates the caption is being shown and
    // not the switch itself.
    w.Step(3);
    window.SetActive(true);
    w.Step();
    EXPECT_EQ(Shown(caption), Table("fr", "bonus_title"));
}

TEST_F(LanguageFixture, ADestroyedTextStaysListedAndIsSkipped) {
    LanguageText& gone = AddText("Gone", "menu_no");
    LanguageText& kept = AddText("Kept", "menu_yes");
    w.Step();
    // The object is only marked here and goes at the end of the frame, so the next switch meets it
    // half gone and the one after the step meets an empty handle.
    w.world.scene.Destroy(&gone.gameObject());
    w.language->SetLang("es");  // before the end of the frame: on its way out
    w.Step();                   // now gone
    w.language->SetLang("it");
    // Entries are never taken out by these switches, so indexes stay put. Slot 0 tests false, and
    // the switch must pass over it to reach the text behind it.
    EXPECT_EQ(w.language->languageTexts.size(), 2u);
    EXPECT_FALSE(w.language->languageTexts[0]);
    EXPECT_EQ(Shown(kept), Table("it", "menu_yes"));
}

TEST(LanguageHierarchy, AnObjectCountsAsActiveOnlyWithEveryObjectAboveIt) {
    struct Case {
        const char* name;
        bool top, middle, self, expected;
    };
    const Case cases[] = {
        {"all active", true, true, true, true},
        {"itself hidden", true, true, false, false},
        {"parent hidden", true, false, true, false},
        {"top hidden", false, true, true, false},
    };
    // A new world for each case, so no flag carries over. The expected value is the three flags
    // joined by "and": true, false, true gives false although the object's own flag is on.
    for (const Case& c : cases) {
        GameTestWorld w;
        auto& top = w.world.scene.CreateObject("Top");
        auto& middle = w.world.scene.CreateObject("Middle", &top.transform());
        auto& self = w.world.scene.CreateObject("Self", &middle.transform());
        self.SetActive(c.self);
        middle.SetActive(c.middle);
        top.SetActive(c.top);
        EXPECT_EQ(Language::CheckForActiveParent(self.transform()), c.expected) << c.name;
    }
}

// "EN" is not "en", and Portuguese is "po", not the standard "pt": such a code builds no
// table, leaves the previous one in place with isSet false, and the texts as they were.
TEST_F(LanguageFixture, CodesOutsideTheEightChangeNothing) {
    engine::Console::SetQuiet(true);
    LanguageText& play = AddText("Play", "menu_wbsplay");
    w.Step();
    for (const char* code : {"EN", "pt", "Po", "en ", "jp"}) {
        // Each round starts from a working English table with isSet true, so the false seen below
        // can only come from the refused code.
        w.language->SetLang("en");
        w.language->SetLang(code);
        EXPECT_FALSE(Language::isSet) << code;
        EXPECT_EQ(Language::Text("menu_wbsplay"), "Play") << code << ": the English table stays";
        w.Step(2);
        EXPECT_EQ(Shown(play), "Play") << code;
        EXPECT_EQ(panel->text(), "Start next mission...") << code;
        // The record takes the code even though no table was built for it, so the stored choice
        // and the active table can differ.
        EXPECT_EQ(w.player().lang, code) << code << ": kept as asked";

        Language::SetLanguage(std::string(code));  // the static step alone: nothing at all
        EXPECT_FALSE(Language::isSet) << code;
    }
    // A valid code works at once after five refused ones: a refusal leaves nothing behind that
    // blocks the next switch.
    w.language->SetLang("po");
    EXPECT_TRUE(Language::isSet);
    EXPECT_EQ(Shown(play), Table("po", "menu_wbsplay"));

    // Unlike an unknown code, which clears isSet, an empty one returns before touching it, so the
    // Portuguese table stays active.
    Language::SetLanguage("");  // no code at all returns at once
    EXPECT_TRUE(Language::isSet);
    EXPECT_EQ(Language::Text("menu_wbsplay"), Table("po", "menu_wbsplay"));
}

// With no earlier table to fall back on, the table stays empty and the panel is not written, so it
// never shows a bare key.
TEST_F(LanguageFixture, AnUnknownCodeBeforeAnyTableLeavesThePanelAlone) {
    engine::Console::SetQuiet(true);
    w.language->SetLang("xx");
    EXPECT_FALSE(Language::isSet);
    EXPECT_TRUE(Language::text.empty());
    EXPECT_EQ(panel->text(), "design words");
}

TEST_F(LanguageFixture, AMissingKeyIsReportedAndLeavesTheTextAsItWas) {
    engine::Console::SetQuiet(true);
    LanguageText& broken = AddText("Broken", "menu_nosuchkey");
    w.language->SetLang("de");
    w.Step();
    EXPECT_EQ(Shown(broken), "design Broken");
    // The three lookups answer a missing key differently: Find returns a null pointer, which lets
    // a caller keep its old words, while Text and the index operator return the key itself.
    EXPECT_EQ(Language::Find("menu_nosuchkey"), nullptr);
    EXPECT_EQ(Language::Text("menu_nosuchkey"), "menu_nosuchkey") << "composed texts show the key";
    EXPECT_EQ(Language::text["menu_nosuchkey"], "menu_nosuchkey");
    // Checked after the index lookup on purpose: a standard map would have inserted the key there
    // and grown by one.
    EXPECT_EQ(Language::text.size(), LanguageTables::KeyCount()) << "a lookup adds nothing";
    EXPECT_EQ(Language::text["menu_no"], "Nein");
    ASSERT_NE(Language::Find("menu_yes"), nullptr);
    EXPECT_EQ(*Language::Find("menu_yes"), "Ja");
}

}  // namespace
}  // namespace floemark
