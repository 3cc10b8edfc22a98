// Every fixed text of the game's scene, in each of the eight languages, laid out in its
// box as the screen draws it: the words must fit the box (no word broken, no line wider,
// the lines no taller), and texts shown together must not run into each other.
//
// The scene is measured as it is built: every window at its open size, before the first
// frame shrinks the closed ones, and every screen switched on. The screens are measured at the reference resolution
// (one canvas unit a pixel) and at the default window's (two pixels a unit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/localisation/LanguageText.h"
#include "game/progression/Spaceship.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"
#include "scene/WindowKit.h"
#include "support/ScreenBoxes.h"

namespace floemark {
namespace {

using engine::Text;
using engine::Vector2;
using screen_test::Box;
using screen_test::InkOf;
using screen_test::PathOf;
using screen_test::RectOf;

// The window (or, outside every window, the root canvas) whose screen shows the text.
const engine::GameObject* ScreenOf(const engine::GameObject& o) {
    const engine::GameObject* top = &o;
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<WindowsSystem>()) return &t->gameObject();
        top = &t->gameObject();
    }
    return top;
}

// Shown together with the rest of its screen: every object between the text and its
// screen is switched on as built (panels the game shows later are measured on their own).
bool ShownWithItsScreen(const engine::GameObject& o, const engine::GameObject* screen) {
    for (const engine::Transform* t = &o.transform(); t && &t->gameObject() != screen; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

// The objects above `o`, from the top down, `o` last.
std::vector<const engine::Transform*> ChainOf(const engine::GameObject& o) {
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) chain.insert(chain.begin(), t);
    return chain;
}

int SiblingIndex(const engine::Transform* t) {
    const auto& kids = t->parent()->children();
    return static_cast<int>(std::find(kids.begin(), kids.end(), t) - kids.begin());
}

// `under` is hidden beneath a picture that `over` lies on, drawn after it (later in the
// hierarchy) and covering all of its words: a lock laid over a button's count.
bool HiddenBeneath(const Text& under, const Text& over) {
    const auto a = ChainOf(under.gameObject()), b = ChainOf(over.gameObject());
    size_t common = 0;
    while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
    if (common == 0 || common == a.size() || common == b.size()) return false;
    if (SiblingIndex(b[common]) < SiblingIndex(a[common])) return false;
    const Box ink = InkOf(under);
    for (size_t i = common; i + 1 < b.size(); ++i) {
        const engine::GameObject& o = b[i]->gameObject();
        const auto* rt = dynamic_cast<const engine::RectTransform*>(b[i]);
        if (rt && o.GetComponent<engine::Image>() && RectOf(*rt).Contains(ink)) return true;
    }
    return false;
}

struct Screen {
    int width, height;
};

class TextFit : public ::testing::TestWithParam<Screen> {
protected:
    TextFit() : host_(Options(dir_, GetParam())) {
        // The screens the game shows later (the flight's, the astronaut's) are laid over
        // the screen too: a root canvas is placed when it is switched on.
        for (engine::Canvas* c : host_.scene().FindObjectsOfType<engine::Canvas>(true))
            if (!c->transform().parent() && !c->gameObject().activeSelf()) c->gameObject().SetActive(true);
        engine::Canvas::UpdateLayout(host_.scene());
        for (LanguageText* lt : host_.scene().FindObjectsOfType<LanguageText>(true))
            if (Text* t = lt->gameObject().GetComponent<Text>()) texts_.push_back({lt->value, t});
    }
    // The table outlives the scene; the next test starts without one, as a fresh process.
    ~TextFit() override {
        Language::text.clear();
        Language::isSet = false;
    }

    static HostOptions Options(const platform_test::TempDir& dir, Screen s) {
        HostOptions o;
        o.headless = true;
        o.dataDir = dir.path().string();
        o.screenWidth = s.width;
        o.screenHeight = s.height;
        return o;
    }

    struct Keyed {
        std::string key;
        Text* text;
    };
    platform_test::TempDir dir_;
    GameHost host_;
    std::vector<Keyed> texts_;
};

TEST_P(TextFit, EveryFixedTextFitsItsBoxInEveryLanguage) {
    ASSERT_GT(texts_.size(), 50u) << "the scene's texts carry their keys";
    for (const std::string_view code : LanguageTables::Codes()) {
        Language::SetLanguage(code);
        ASSERT_TRUE(Language::isSet) << code;
        for (const Keyed& k : texts_) {
            const std::string* words = Language::text.Get(k.key);
            ASSERT_NE(words, nullptr) << k.key;
            k.text->SetText(*words);
            if (k.text->Fits()) continue;
            const Vector2 need = k.text->preferredSize(), box = k.text->rectTransform()->size();
            ADD_FAILURE() << code << " " << PathOf(k.text->gameObject()) << " (" << k.key << "): needs " << need.x
                          << " x " << need.y << ", has " << box.x << " x " << box.y << ": \"" << *words << '"';
        }
    }
}

TEST_P(TextFit, TextsWithTheirOwnWordsFitTheirBoxes) {
    // The languages' own names, counts, prices, marks: words the scene is built with.
    for (Text* t : host_.scene().FindObjectsOfType<Text>(true)) {
        if (t->text().empty() || !t->rectTransform() || t->gameObject().GetComponent<LanguageText>()) continue;
        if (t->Fits()) continue;
        const Vector2 need = t->preferredSize(), box = t->rectTransform()->size();
        ADD_FAILURE() << PathOf(t->gameObject()) << ": needs " << need.x << " x " << need.y << ", has " << box.x
                      << " x " << box.y << ": \"" << t->text() << '"';
    }
}

TEST_P(TextFit, TextsShownTogetherDoNotRunIntoEachOther) {
    // Every text of the scene, the ones the game writes itself too, with the words each
    // has as built; the fixed ones in each language.
    std::vector<Text*> all = host_.scene().FindObjectsOfType<Text>(true);
    for (const std::string_view code : LanguageTables::Codes()) {
        Language::SetLanguage(code);
        for (const Keyed& k : texts_) k.text->SetText(*Language::text.Get(k.key));
        std::map<const engine::GameObject*, std::vector<Text*>> byScreen;
        for (Text* t : all) {
            const engine::GameObject* screen = ScreenOf(t->gameObject());
            if (!t->text().empty() && t->rectTransform() && ShownWithItsScreen(t->gameObject(), screen))
                byScreen[screen].push_back(t);
        }
        for (const auto& [screen, texts] : byScreen)
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = i + 1; j < texts.size(); ++j)
                    if (InkOf(*texts[i]).Overlaps(InkOf(*texts[j])) && !HiddenBeneath(*texts[i], *texts[j]) &&
                        !HiddenBeneath(*texts[j], *texts[i]))
                        ADD_FAILURE() << code << ": " << PathOf(texts[i]->gameObject()) << " \"" << texts[i]->text()
                                      << "\" runs into " << PathOf(texts[j]->gameObject()) << " \"" << texts[j]->text()
                                      << '"';
    }
}

// The texts the game writes itself from a key and what it appends, with the longest
// values they take: the level in the mission window, the spaceship's price, a name of 20
// letters in the astronaut's speech.
struct Composed {
    const char* what;
    std::function<Text*()> text;
    std::vector<std::function<std::string()>> words;
};

Text* TextOf(const engine::Ref<engine::Text>& t) { return t.Get(); }
Text* TextOf(const engine::Ref<engine::GameObject>& o) { return o ? o->GetComponent<Text>() : nullptr; }
template <class T>
Text* TypedTextOf(const engine::Ref<T>& typed) {
    return typed ? typed->gameObject().template GetComponent<Text>() : nullptr;
}

std::function<std::string()> Words(const char* key, std::string before = "", std::string after = "") {
    return [=] { return before + Language::Text(key) + after; };
}

// The text on the object at `path` below the object named `name`.
Text* TextAt(engine::Scene& scene, const std::string& name, const std::string& path) {
    const engine::GameObject* from = nullptr;
    scene.ForEachObject([&](engine::GameObject& o) {
        if (!from && o.name() == name) from = &o;
    });
    const engine::Transform* t = from ? &from->transform() : nullptr;
    for (size_t start = 0; t && start < path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        const engine::Transform* next = nullptr;
        for (const engine::Transform* child : t->children())
            if (child->gameObject().name() == part) next = child;
        t = next;
        start = end + 1;
    }
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

// Line `n` of a text of several lines.
std::string LineOf(const std::string& words, int n) {
    std::stringstream in(words);
    std::string line;
    for (int i = 0; i <= n && std::getline(in, line); ++i) {}
    return line;
}

std::vector<Composed> ComposedTexts(engine::Scene& scene, Manager* m, Spaceship* ships) {
    const std::string name = "Mmmmmmmmmmmmmmmmmmmm";  // the longest name the first run takes
    std::vector<std::function<std::string()>> speech;
    for (const char* key :
         {"tutorial0_welcome", "tutorial0_welcome3", "tutorial0_info1", "tutorial0_info2", "tutorial0_info3",
          "tutorial0_fail", "tutorial0_fuel", "tutorial0_info4", "tutorial2_info", "tutorial4_info", "tutorial5_info",
          "tutorial6_info", "tutorial8_info", "tutorial9_info", "tutorial10_info", "tutorial11_info"})
        speech.push_back(Words(key));
    speech.push_back([=] { return Language::Text("tutorial0_welcome2") + name + Language::Text("tutorial0_exclaim"); });
    speech.push_back([=] { return Language::Text("tutorial0_info5") + name + Language::Text("tutorial0_exclaim"); });
    std::vector<Composed> out = {
        {"the information panel",
         [m] { return TextOf(m->textPanelInfo); },
         {Words("menu_selectmission"), Words("game_startmission"), Words("game_goodluck"), Words("game_docking"),
          Words("game_missioncomplete"), Words("menu_waitingformission")}},
        {"the kilometres' caption",
         [m] { return TextOf(m->kilometersLeftLabel); },
         {Words("game_kilometersleft"), Words("game_kilometersleftendless")}},
        {"the mission window's level", [m] { return TextOf(m->wbsLevel); }, {Words("menu_wbslevel", "", "9999")}},
        {"the environment's note",
         [m] { return TextOf(m->environment_textInfo); },
         {Words("info_environment0"), Words("info_environment1"), Words("info_environment2")}},
        {"the endless speed", [m] { return TextOf(m->speedLabel); }, {[] {
             return Language::Text("game_speed") + "12.25 " + Language::Text("unit_kms");
         }}},
        {"the reward's level bonus", [m] { return TextOf(m->rewardTextLevel); }, {[] {
             return std::string("+9 999");
         }}},
        {"the end-of-run title", [m] { return TextOf(m->overTitle); }, {Words("over_missionfailed")}},
        {"what a continue gives",
         [m] { return TextOf(m->overText5000); },
         {[] { return "+12 345 " + Language::Text("unit_km") + "\n" + Language::Text("over_ice"); },
          [] { return "+12 345 " + Language::Text("unit_km") + "\n" + Language::Text("over_fuel"); },
          Words("over_fuel", "+")}},
        {"the spaceship's lock",
         [ships] { return TextOf(ships->infoText); },
         {Words("spaceships_notlevel", "", "200")}},
        {"the spaceship's price question",
         [ships] { return TextOf(ships->spaceshipBuyInfo); },
         {Words("spaceships_buyinfo")}},
        {"the spaceship's price", [ships] { return TextOf(ships->spaceshipBuyPrice); }, {[] {
             return std::string("100 000");
         }}},
        {"the bonus coins' thanks",
         [m] {
             return m->windowInformation ? m->windowInformation->GetComponent<WindowInfo>()->infoText.Get() : nullptr;
         },
         {Words("info_bonuscoins", "", "1 000 000")}},
        {"the ban's reason", [m] { return TextOf(m->TextBanned); }, {[] {
             return Language::Text("banned_info") + Language::Text("banned_moneyhack");
         }}},
        {"the astronaut's speech", [m] { return TypedTextOf(m->tutorialAstronautText); }, speech},
        {"the intro story", [m] { return TextOf(m->tutorial0_IntroText); }, {Words("tutorial0_intro")}},
        {"the flight's level", [m] { return TextOf(m->levelLabel); }, {Words("menu_wbslevel", "", "9999")}},
    };
    for (int i = 1; i <= 4; ++i)
        out.push_back({"a spaceship's lock",
                       [&scene, i] { return TextAt(scene, "SpaceshipLock" + std::to_string(i), "Price/Level"); },
                       {Words("menu_wbslevel", "", "200")}});
    for (int i = 0; i < 4; ++i)
        out.push_back({"a line of the privacy note",
                       [&scene, i] { return TextAt(scene, "Policy", "policy_info" + std::to_string(i + 1)); },
                       {[i] { return LineOf(Language::Text("policy_info"), i); }}});
    out.push_back({"the privacy note's line without a page",
                   [&scene] { return TextAt(scene, "Policy", "policy_info3"); },
                   {Words("policy_nopage")}});
    return out;
}

TEST_P(TextFit, TextsTheGameWritesFitTheirBoxesInEveryLanguage) {
    // Before the first frame: the components are there, not all published yet.
    Manager* m = host_.scene().FindObjectOfType<Manager>(true);
    Spaceship* ships = host_.scene().FindObjectOfType<Spaceship>(true);
    ASSERT_TRUE(m && ships);
    const std::vector<Composed> composed = ComposedTexts(host_.scene(), m, ships);
    for (const std::string_view code : LanguageTables::Codes()) {
        Language::SetLanguage(code);
        for (const Composed& c : composed) {
            Text* text = c.text();
            ASSERT_NE(text, nullptr) << c.what;
            for (const auto& make : c.words) {
                std::string words = make();
                std::erase(words, '#');  // the typed texts' pauses are not shown
                text->SetText(words);
                if (text->Fits()) continue;
                const Vector2 need = text->preferredSize(), box = text->rectTransform()->size();
                ADD_FAILURE() << code << " " << c.what << " " << PathOf(text->gameObject()) << ": needs " << need.x
                              << " x " << need.y << ", has " << box.x << " x " << box.y << ": \"" << words << '"';
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit, ::testing::Values(Screen{270, 480}, Screen{540, 960}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace floemark
