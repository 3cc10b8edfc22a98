// Every screen as the player meets it, in each of the eight languages and on three phones
// (540 x 960, 1080 x 1920, 1080 x 2400): each window opened over what it opens on, each
// hint with the astronaut over its screen, the flight screen at take-off and in flight
// with four requirements, both readouts and the hints of the flight. On each, from the
// interface the frame draws (in drawing order, with its canvas groups' opacity):
//
// - words are never partly covered by a picture or a button drawn after them (a window
//   laid over a screen hides its words whole, which is fine);
// - words shown together do not run into each other;
// - a hint's pointer aims at something nothing covers, and its picture shows whole;
// - the flight's gauge and requirement icons, and their numbers, do not lie on each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/ScreenCommands.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TempDir.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/WindowsSystem.h"
#include "scene/WindowKit.h"
#include "support/FirstRunPlayer.h"
#include "support/ScreenBoxes.h"

namespace floemark {
namespace {

using screen_test::Box;
using screen_test::InkOf;
using screen_test::PathOf;
using screen_test::RectOf;

const WindowsSystem* WindowOf(const engine::GameObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (auto* w = t->gameObject().GetComponent<WindowsSystem>()) return w;
    return nullptr;
}

bool IsBelow(const engine::GameObject& o, const engine::GameObject& above) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &above) return true;
    return false;
}

// One thing drawn, as the frame lists it.
struct Drawn {
    const engine::Graphic* graphic;
    const engine::Text* text;    // words, or
    const engine::Image* image;  // a picture
    float alpha;                 // as it shows: its colour's and its groups'
    Box box;                     // the words' ink, or the picture's rectangle
    float unit;                  // world units of one canvas unit
};

class Look {
public:
    explicit Look(engine::Scene& scene) {
        engine::UiFrame frame = engine::UiFrame::Build(scene);
        for (const engine::UiItem& item : frame.items()) {
            const engine::Graphic* g = item.graphic;
            if (!g->rectTransform()) continue;
            const Box rect = RectOf(*g->rectTransform());
            const float width = g->rectTransform()->size().x;
            const float unit = width > 0 && rect.x1 > rect.x0 ? (rect.x1 - rect.x0) / width : 1;
            const float alpha = item.alpha * g->color().a;
            if (auto* t = dynamic_cast<const engine::Text*>(g)) {
                if (t->text().empty() || alpha < 0.1f) continue;
                drawn_.push_back({g, t, nullptr, alpha, InkOf(*t), unit});
            } else if (auto* i = dynamic_cast<const engine::Image*>(g)) {
                if (alpha < 0.5f) continue;  // a dimming veil reads through
                drawn_.push_back({g, nullptr, i, alpha, RectOf(*g->rectTransform()), unit});
            }
        }
    }

    // Everything wrong with the screen, one line each.
    std::vector<std::string> Faults(engine::Scene& scene) const {
        std::vector<std::string> out;
        // A window's dialog takes the player from the screen beneath it: what peeks out
        // of that screen around the window is no longer read.
        size_t firstWindow = drawn_.size();
        for (size_t i = 0; i < drawn_.size() && firstWindow == drawn_.size(); ++i)
            if (const WindowsSystem* w = WindowOf(drawn_[i].graphic->gameObject()); w && w->isOpen) firstWindow = i;
        for (size_t i = 0; i < drawn_.size(); ++i) {
            const Drawn& a = drawn_[i];
            if (!a.text || HiddenWhole(i)) continue;
            if (i < firstWindow && firstWindow < drawn_.size() && !WindowOf(a.graphic->gameObject())) continue;
            for (size_t j = i + 1; j < drawn_.size(); ++j) {
                const Drawn& b = drawn_[j];
                const float e = a.unit;  // a canvas unit of slack
                if (!a.box.Overlaps(b.box, e)) continue;
                if (b.image && !IsBelow(b.graphic->gameObject(), a.graphic->gameObject()) && !b.box.Contains(a.box, e))
                    out.push_back("\"" + a.text->text() + "\" (" + PathOf(a.graphic->gameObject()) +
                                  ") is partly covered by " + PathOf(b.graphic->gameObject()));
                if (b.text && !HiddenWhole(j))
                    out.push_back("\"" + a.text->text() + "\" (" + PathOf(a.graphic->gameObject()) + ") runs into \"" +
                                  b.text->text() + "\" (" + PathOf(b.graphic->gameObject()) + ")");
            }
        }
        // The hints: the pointer's target and the picture above it, clear of all drawn later.
        for (kit::HintPointer* p : scene.FindObjectsOfType<kit::HintPointer>()) {
            if (!p->target || !p->target->gameObject().activeInHierarchy()) continue;
            const size_t at = FirstOf(p->gameObject());
            if (at == drawn_.size()) continue;  // not drawn: the hint does not show
            const size_t target = LastOf(p->target->gameObject());
            const Box box = RectOf(*p->target);
            for (size_t j = target + 1; j < drawn_.size() && target < drawn_.size(); ++j)
                if (drawn_[j].image && !IsBelow(drawn_[j].graphic->gameObject(), p->target->gameObject()) &&
                    box.Overlaps(drawn_[j].box, drawn_[j].unit))
                    out.push_back("the pointer of " + PathOf(p->gameObject()) + " aims at " +
                                  PathOf(p->target->gameObject()) + ", covered by " +
                                  PathOf(drawn_[j].graphic->gameObject()));
        }
        for (size_t i = 0; i < drawn_.size(); ++i) {
            const Drawn& a = drawn_[i];
            if (!a.image || a.graphic->gameObject().name() != "Picture") continue;
            for (size_t j = i + 1; j < drawn_.size(); ++j)
                if (drawn_[j].image && !IsBelow(drawn_[j].graphic->gameObject(), a.graphic->gameObject()) &&
                    a.box.Overlaps(drawn_[j].box, a.unit))
                    out.push_back("the hint's picture " + PathOf(a.graphic->gameObject()) + " is covered by " +
                                  PathOf(drawn_[j].graphic->gameObject()));
        }
        // The flight's gauge and requirement icons, each on its own.
        std::vector<const Drawn*> readout;
        for (const Drawn& d : drawn_) {
            const engine::Transform* parent = d.graphic->transform().parent();
            const std::string& name = d.graphic->gameObject().name();
            const bool requirement =
                parent && parent->parent() && parent->parent()->gameObject().name() == "GameRequirements";
            if ((d.image && (name == "FuelIcon" || name == "FuelFrame" || (name == "Icon" && requirement))) ||
                (d.text && (name == "FuelTextLeft" || (name == "Value" && requirement))))
                readout.push_back(&d);
        }
        for (size_t i = 0; i < readout.size(); ++i)
            for (size_t j = i + 1; j < readout.size(); ++j)
                if (readout[i]->box.Overlaps(readout[j]->box, readout[i]->unit))
                    out.push_back(PathOf(readout[i]->graphic->gameObject()) + " and " +
                                  PathOf(readout[j]->graphic->gameObject()) + " lie on each other");
        return out;
    }

    // The flight's readouts (its words and its gauge, icons and booster buttons) that lie
    // over the world's art (the station at take-off and docking, a planet, a rock) with no
    // plate drawn under them to read on, one line each. During a fade a plate counts as
    // much as what lies on it.
    static std::vector<std::string> OverWorldArt(engine::Scene& scene) {
        std::vector<std::pair<Box, std::string>> art;
        for (const engine::SpriteRenderer* r : scene.FindObjectsOfType<engine::SpriteRenderer>()) {
            if (!r->sprite() || !r->isActiveAndEnabled() || r->color().a < 0.3f) continue;
            if (r->gameObject().name() == "Stars") continue;  // the sky itself
            const engine::Affine2 unit = r->UnitToWorld();
            Box b{1e9f, 1e9f, -1e9f, -1e9f};
            for (engine::Vector2 c :
                 {engine::Vector2{0, 0}, engine::Vector2{1, 0}, engine::Vector2{1, 1}, engine::Vector2{0, 1}}) {
                const engine::Vector2 p = unit.Apply(c);
                b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
            }
            art.emplace_back(b, PathOf(r->gameObject()));
        }
        // Everything the interface draws, in order, with the opacity it shows at.
        struct Item {
            const engine::Graphic* graphic;
            const engine::Text* text;
            float alpha;
            Box box;
            float unit;
        };
        std::vector<Item> items;
        engine::UiFrame frame = engine::UiFrame::Build(scene);
        for (const engine::UiItem& item : frame.items()) {
            const engine::Graphic* g = item.graphic;
            if (!g->rectTransform()) continue;
            const Box rect = RectOf(*g->rectTransform());
            const float width = g->rectTransform()->size().x;
            const float unit = width > 0 && rect.x1 > rect.x0 ? (rect.x1 - rect.x0) / width : 1;
            const auto* t = dynamic_cast<const engine::Text*>(g);
            if (t && t->text().empty()) continue;
            items.push_back({g, t, item.alpha * g->color().a, t ? InkOf(*t) : rect, unit});
        }
        std::vector<std::string> out;
        for (size_t i = 0; i < items.size(); ++i) {
            const Item& d = items[i];
            const std::string path = PathOf(d.graphic->gameObject());
            if (path.rfind("CanvasGame/", 0) != 0 && path.rfind("CanvasIce/", 0) != 0) continue;
            const std::string& name = d.graphic->gameObject().name();
            const bool readout = d.text || name == "FuelFrame" || name == "FuelIcon" || name == "Icon" ||
                                 name.rfind("ButtonBonus", 0) == 0;
            if (!readout || d.alpha < 0.1f) continue;
            const auto under =
                std::find_if(art.begin(), art.end(), [&](const auto& a) { return a.first.Overlaps(d.box, d.unit); });
            if (under == art.end()) continue;
            bool plated = false;
            for (size_t j = 0; j < i && !plated; ++j)
                plated = !items[j].text && items[j].alpha >= 0.6f * d.alpha &&
                         !IsBelow(items[j].graphic->gameObject(), d.graphic->gameObject()) &&
                         items[j].box.Contains(d.box, d.unit);
            if (!plated)
                out.push_back(path + (d.text ? " (\"" + d.text->text() + "\")" : std::string()) + " lies on " +
                              under->second + " with nothing under it to read on");
        }
        return out;
    }

private:
    // Words that a picture drawn after them covers whole: hidden on purpose (a window
    // over the menu, a lock over a count).
    bool HiddenWhole(size_t i) const {
        for (size_t j = i + 1; j < drawn_.size(); ++j)
            if (drawn_[j].image && !IsBelow(drawn_[j].graphic->gameObject(), drawn_[i].graphic->gameObject()) &&
                drawn_[j].box.Contains(drawn_[i].box, drawn_[i].unit))
                return true;
        return false;
    }
    size_t FirstOf(const engine::GameObject& o) const {
        for (size_t i = 0; i < drawn_.size(); ++i)
            if (IsBelow(drawn_[i].graphic->gameObject(), o)) return i;
        return drawn_.size();
    }
    size_t LastOf(const engine::GameObject& o) const {
        size_t last = drawn_.size();
        for (size_t i = 0; i < drawn_.size(); ++i)
            if (IsBelow(drawn_[i].graphic->gameObject(), o)) last = i;
        return last;
    }

    std::vector<Drawn> drawn_;
};

// More than one hint up at once, as a line; empty when at most one shows.
std::string HintsShownTogether() {
    std::vector<int> shown;
    if (Tutorial* t = Tutorial::Instance)
        for (size_t n = 1; n < t->tutorialCanvas.size(); ++n) {
            const engine::CanvasGroup* c = t->tutorialCanvas[n].Get();
            if (c && c->gameObject().activeInHierarchy() && c->alpha() > 0.5f) shown.push_back(static_cast<int>(n));
        }
    if (shown.size() < 2) return "";
    std::string line = "hints";
    for (int n : shown) line += " " + std::to_string(n);
    return line + " show at once";
}

struct Phone {
    int width, height;
};

// A player of level 55 with every feature open, in the language under test; the hints the
// game would show on its own are behind it, each is shown here on its screen.
class ScreenLook : public ::testing::TestWithParam<Phone> {
protected:
    struct Step {
        std::string script;  // from where the step before left the game
        std::string what;    // the screen it shows; empty: nothing to look at
        std::function<void()> before = {};
    };

    void LookAtEveryScreen(std::string_view code) {
        const std::string profile = dir_.path().string() + "/profile.json";
        std::ofstream(profile)
            << R"({"objectId":"LOCAL","nickname":"Mmmmmmmmmmmmmmmmmmmm","money":500000,"moneyTotal":500000,)"
            << R"("moneySpent":0,"level":55,"levelendless":0,"lang":")" << code << R"(",)"
            << R"("boosters":[3,3,3,3]})";
        testing_support::FirstRunPlayer player({}, nullptr, 7, GetParam().width, GetParam().height);
        ASSERT_EQ(RestoreProfile(profile), std::nullopt);
        for (int n = 1; n <= 11; ++n) Tutorial::SetDone(n);
        auto away = [] { return std::string("tap-screen\nseconds 2\n"); };
        std::vector<Step> steps = {
            {"wait menu 30\nseconds 2\n", "the menu"},
            {"tap ButtonSettings\nseconds 1.5\n", "the settings"},
            {"tap ButtonLanguage\nseconds 1.5\n", "the language window over the settings"},
            {"tap ButtonLanguageClose\nseconds 1.5\ntap ButtonCredits\nseconds 1.5\n",
             "the about window over the settings"},
            {"key escape\nseconds 1\nkey escape\nseconds 1\n", ""},
        };
        // Hint n as the game shows it, once, after `before`: its closing is still to come.
        auto hint = [&](int n, std::string before, std::string what) {
            steps.push_back({std::move(before), ""});
            const std::string typed =
                n == 1 ? "seconds 2\n" : "wait tap-to-continue 30\nseconds 0.5\n";  // 1 does not speak
            steps.push_back({"hint " + std::to_string(n) + "\n" + typed, std::move(what),
                             [n] { engine::Platform::store().DeleteKey(Tutorial::KeyOf(n, "close")); }});
        };
        hint(1, "", "hint 1 on the menu");  // closed by the next window that opens
        steps.push_back({"tap ButtonSettings\nseconds 1.5\nkey escape\nseconds 1\n", ""});
        hint(9, "", "hint 9 on the menu");
        hint(10, away(), "hint 10 on the menu");
        hint(11, away(), "hint 11 on the menu");
        // The mission window's own hints, as a player who reaches level 55 with none of them
        // seen meets them: one after another, each confirmed once its words are typed.
        steps.push_back({away() + "tap ButtonStartMission\nseconds 1.5\n", "the mission window with hint 8", [] {
                             for (int n : {2, 4, 5, 6, 8})
                                 for (const char* kind : {"open", "close"})
                                     engine::Platform::store().DeleteKey(Tutorial::KeyOf(n, kind));
                         }});
        for (int n : {2, 4, 5, 6})
            steps.push_back({"wait tap-to-continue 30\ntap-screen\nseconds 1.5\n",
                             "the mission window with hint " + std::to_string(n)});
        steps.push_back({"wait tap-to-continue 30\ntap-screen\nseconds 1.5\n", "the mission window"});
        Manager* m = nullptr;
        steps.push_back({"frames 1\n", "", [&] {
                             // Four requirements for the flight.
                             m = &player.manager();
                             m->_reqEnabled.assign(4, true);
                             m->reqValues = {99, 99, 99, 90};
                         }});
        steps.push_back({"tap WindowBeforeStartButton\nseconds 0.5\n", "the flight screen at take-off"});
        steps.push_back({"seconds 1\n", "the flight screen as the rig leaves the station"});
        steps.push_back({"wait flight 30\nseconds 1.5\n", "the flight screen as its readout changes"});
        steps.push_back({"seconds 1\n", "the flight screen in flight"});
        steps.push_back({"seconds 0.8\n", "the flight screen with the ice's percentage",
                         [] { IceBehaviour::Instance->SubstractDurability(3); }});
        steps.push_back({"frames 1\n", "the flight screen with the endless caption",
                         [&] { m->text_KilometersLeft->SetText(Language::Text("game_kilometersleftendless")); }});
        // The mission flown to its end with what it asked for: the rig docks.
        steps.push_back({"frames 2\n", "", [&] {
                             m->text_KilometersLeft->SetText(Language::Text("game_kilometersleft"));
                             std::fill(m->reqValues.begin(), m->reqValues.end(), 0);
                             m->currentKilometers = 1400;
                         }});
        steps.push_back(
            {"wait docking 10\nseconds 4\n", "the flight screen as the rig docks", [&] { m->currentKilometers = 1; }});
        steps.push_back({"wait docked 30\nseconds 1.5\n", "the flight screen docked, under the reward"});
        for (const Step& s : steps) {
            if (s.before) s.before();
            ASSERT_EQ(player.Play(s.script), "") << code << ", before " << s.what;
            if (s.what.empty()) continue;
            const Look look(player.scene());
            for (const std::string& fault : look.Faults(player.scene()))
                ADD_FAILURE() << code << ", " << s.what << ": " << fault;
            if (s.what.rfind("the flight screen", 0) == 0)
                for (const std::string& fault : Look::OverWorldArt(player.scene()))
                    ADD_FAILURE() << code << ", " << s.what << ": " << fault;
            if (const std::string together = HintsShownTogether(); !together.empty())
                ADD_FAILURE() << code << ", " << s.what << ": " << together;
            if (s.what.rfind("the flight screen", 0) == 0 && m) {
                // The distance has its number only while the player steers.
                const bool steering = m->canControlUpDownMovement;
                EXPECT_EQ(m->text_KilometersCounter->text() == "-", !steering) << code << ", " << s.what;
            }
        }
    }

    platform_test::TempDir dir_;
};

TEST_P(ScreenLook, EveryScreenShowsItsWordsAndPicturesUncovered) {
    for (const std::string_view code : LanguageTables::Codes()) {
        SCOPED_TRACE(std::string(code));
        LookAtEveryScreen(code);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLook, ::testing::Values(Phone{540, 960}, Phone{1080, 1920}, Phone{1080, 2400}),
                         [](const ::testing::TestParamInfo<Phone>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace floemark
