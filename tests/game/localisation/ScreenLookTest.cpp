// Every screen as the player meets it, in each of the eight languages, on three phones
// (540 x 960, 1080 x 1920, 1080 x 2400) and in a 1920 x 1080 window: each window opened
// over what it opens on, each hint with the astronaut over its screen, the flight screen at
// take-off and in flight with four requirements, both readouts and the hints of the flight,
// the end of a run with every reason and too few coins, the reward, the purchases, the
// boards, the progress note, the first run to the steering lesson and the ban screen. On
// each, from the interface the frame draws (in drawing order, with its canvas groups'
// opacity, cut to the screen):
//
// - words are never partly covered by a picture or a button drawn after them (a window
//   laid over a screen hides its words whole, which is fine, and the veil of a hint or of
//   a dialog over a window dims the words beneath, which are not read then);
// - words shown together do not run into each other;
// - every label stands out 4.5 : 1 from what is drawn under it, world or interface
//   (ScreenLegibility.h), stays on the screen, and runs in lines short enough to follow;
// - no word of the English table is left on a screen of another language, outside names
//   and numbers (ScreenWords.h);
// - a hint's pointer aims at something nothing covers, and its picture shows whole;
// - controls lie clear of each other or one on the other whole, the logo shows whole, and
//   the progress note hides nothing;
// - the flight's gauge and requirement icons, and their numbers, do not lie on each other.
//
// With the local server, the boards show every name as its player typed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/ScreenCommands.h"
#include "engine/core/GameObject.h"
#include "engine/platform/CurlHttp.h"
#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TempDir.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "game/backend/BoardText.h"
#include "game/flight/IceBehaviour.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/profile/Global.h"
#include "game/record/PlayerText.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Leaderboard.h"
#include "game/ui/StoreNotice.h"
#include "game/ui/WindowsSystem.h"
#include "scene/WindowKit.h"
#include "support/FirstRunPlayer.h"
#include "support/LocalServer.h"
#include "support/ScreenBoxes.h"
#include "support/ScreenLegibility.h"
#include "support/ScreenWords.h"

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
    Box box;                     // the words' ink, or the picture's rectangle, on the screen
    float unit;                  // world units of one canvas unit
    Box whole;                   // the same, on the screen or off it
};

class Look {
public:
    explicit Look(engine::Scene& scene) {
        engine::UiFrame frame = engine::UiFrame::Build(scene);
        // What lies off the screen is not seen: every box is cut to the screen, and what
        // has nothing on it is left out.
        const engine::View& view = frame.view();
        const engine::Vector2 low = view.PixelsToWorld({0, static_cast<float>(view.height)});
        const engine::Vector2 high = view.PixelsToWorld({static_cast<float>(view.width), 0});
        const Box screen{low.x, low.y, high.x, high.y};
        auto onScreen = [&](Box b) {
            return Box{std::max(b.x0, screen.x0), std::max(b.y0, screen.y0), std::min(b.x1, screen.x1),
                       std::min(b.y1, screen.y1)};
        };
        for (const engine::UiItem& item : frame.items()) {
            const engine::Graphic* g = item.graphic;
            if (!g->rectTransform()) continue;
            const Box rect = RectOf(*g->rectTransform());
            if (!screen.Overlaps(rect, 0)) continue;
            const float width = g->rectTransform()->size().x;
            const float unit = width > 0 && rect.x1 > rect.x0 ? (rect.x1 - rect.x0) / width : 1;
            const float alpha = item.alpha * g->color().a;
            if (auto* t = dynamic_cast<const engine::Text*>(g)) {
                if (t->text().empty() || alpha < 0.1f) continue;
                drawn_.push_back({g, t, nullptr, alpha, onScreen(InkOf(*t)), unit, InkOf(*t)});
            } else if (auto* i = dynamic_cast<const engine::Image*>(g)) {
                if (alpha < 0.5f) {  // a dimming veil reads through
                    if (alpha > 0.05f) veils_.push_back({drawn_.size(), onScreen(rect)});
                    continue;
                }
                drawn_.push_back({g, nullptr, i, alpha, onScreen(rect), unit, rect});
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
            if (!a.text || HiddenWhole(i) || Veiled(i)) continue;
            if (i < firstWindow && firstWindow < drawn_.size() && !WindowOf(a.graphic->gameObject())) continue;
            for (size_t j = i + 1; j < drawn_.size(); ++j) {
                const Drawn& b = drawn_[j];
                const float e = a.unit;  // a canvas unit of slack
                if (!a.box.Overlaps(b.box, e)) continue;
                if (b.image && !IsBelow(b.graphic->gameObject(), a.graphic->gameObject()) && !b.box.Contains(a.box, e))
                    out.push_back("\"" + a.text->text() + "\" (" + PathOf(a.graphic->gameObject()) +
                                  ") is partly covered by " + PathOf(b.graphic->gameObject()));
                if (b.text && !HiddenWhole(j) && !Veiled(j))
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
        // Controls the player can see lie clear of each other, or one on the other whole (a
        // lock over its button): never half over each other, as a window's button over the
        // screen's button beneath it.
        for (size_t i = 0; i < drawn_.size(); ++i) {
            const Drawn& a = drawn_[i];
            if (!a.image || !a.graphic->gameObject().GetComponent<engine::Selectable>() || HiddenWhole(i) || Veiled(i))
                continue;
            for (size_t j = i + 1; j < drawn_.size(); ++j) {
                const Drawn& b = drawn_[j];
                if (!b.image || !b.graphic->gameObject().GetComponent<engine::Selectable>()) continue;
                if (a.box.Overlaps(b.box, a.unit) && !a.box.Contains(b.box, a.unit) && !b.box.Contains(a.box, a.unit))
                    out.push_back(PathOf(a.graphic->gameObject()) + " and " + PathOf(b.graphic->gameObject()) +
                                  " lie half over each other");
            }
        }
        // The note that progress is not kept lies over every screen: it hides none of the
        // words and controls beneath it (the coin counter, the gear, the flight's readouts).
        for (size_t j = 0; j < drawn_.size(); ++j) {
            const Drawn& note = drawn_[j];
            if (!note.image || note.graphic->gameObject().name() != "StoreNotice") continue;
            for (size_t i = 0; i < j; ++i) {
                const Drawn& a = drawn_[i];
                const bool read = a.text || a.graphic->gameObject().GetComponent<engine::Selectable>();
                if (read && !HiddenWhole(i, j) && a.box.Overlaps(note.box, a.unit))
                    out.push_back(PathOf(a.graphic->gameObject()) + " lies under the note that progress is not kept");
            }
        }
        // The game's logo shows whole or not at all: no window cuts it in half.
        for (size_t i = 0; i < drawn_.size(); ++i) {
            const Drawn& a = drawn_[i];
            if (!a.image || a.graphic->gameObject().name() != "Logo" || HiddenWhole(i)) continue;
            for (size_t j = i + 1; j < drawn_.size(); ++j)
                if (drawn_[j].image && !IsBelow(drawn_[j].graphic->gameObject(), a.graphic->gameObject()) &&
                    a.box.Overlaps(drawn_[j].box, a.unit))
                    out.push_back("the logo " + PathOf(a.graphic->gameObject()) + " is cut by " +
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

    // The words the player reads on the screen: those no picture covers whole and, while
    // a window is open, those of the windows.
    std::vector<screen_test::Label> Labels() const {
        std::vector<screen_test::Label> out;
        const size_t firstWindow = FirstWindow();
        for (size_t i = 0; i < drawn_.size(); ++i) {
            const Drawn& a = drawn_[i];
            if (!a.text || HiddenWhole(i)) continue;
            if (i < firstWindow && firstWindow < drawn_.size() && !WindowOf(a.graphic->gameObject())) continue;
            if (Veiled(i)) continue;
            out.push_back({a.text, a.alpha, a.whole, a.unit});
        }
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
    size_t FirstWindow() const {
        for (size_t i = 0; i < drawn_.size(); ++i)
            if (const WindowsSystem* w = WindowOf(drawn_[i].graphic->gameObject()); w && w->isOpen) return i;
        return drawn_.size();
    }
    // Words under a veil drawn after them: a hint or a dialog over a window dims the screen
    // under it on purpose, and what it dims is not read then.
    bool Veiled(size_t i) const {
        return std::any_of(veils_.begin(), veils_.end(),
                           [&](const Veil& v) { return v.over > i && v.box.Overlaps(drawn_[i].box, drawn_[i].unit); });
    }
    // Words that a picture drawn after them (and before `before`) covers whole: hidden on
    // purpose (a window over the menu, a lock over a count).
    bool HiddenWhole(size_t i, size_t before = std::string::npos) const {
        for (size_t j = i + 1; j < drawn_.size() && j < before; ++j)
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
    struct Veil {
        size_t over;  // it lies over the things drawn before it: drawn_[0 .. over)
        Box box;
    };
    std::vector<Veil> veils_;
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
                         [&] { m->kilometersLeftLabel->SetText(Language::Text("game_kilometersleftendless")); }});
        steps.push_back({"hint 3\nseconds 1\n", "hint 3 in flight",
                         [] { engine::Platform::store().DeleteKey(Tutorial::KeyOf(3, "close")); }});
        steps.push_back({"frames 1\n", "", [] {
                             // No press of a booster closes it here: it goes as the game's would.
                             Tutorial::SetDone(3);
                             Tutorial::Instance->tutorialCanvas[3]->gameObject().SetActive(false);
                         }});
        steps.push_back(
            {"frames 1\n", "the note that progress is not kept, in flight", [&] { NotKept(player, true); }});
        steps.push_back({"frames 1\n", "", [&] { NotKept(player, false); }});
        // The end of a run with every reason at once, and too few coins for the continue.
        steps.push_back({"frames 1\n", "", [&] {
                             m->reqValues = {5, 5, 5, 90};
                             if (IceBehaviour::Instance) IceBehaviour::Instance->durability = 68;
                             m->fuelCurrent = 0;
                             Global::Player& p = *Global::Instance->player;
                             p.moneySpent = p.moneyTotal - 200;
                             p.money = 200;
                             m->EndGame();
                         }});
        steps.push_back({"wait ended 10\nseconds 3\n", "the end of a run with every reason"});
        steps.push_back({"tap ButtonBackToStation\nwait menu 30\nseconds 1\n", "", [] {
                             // Coins for what follows.
                             Global::Player& p = *Global::Instance->player;
                             p.moneyTotal = p.money = 500000;
                             p.moneySpent = 0;
                             Global::Instance->SavePlayer(true);
                         }});
        steps.push_back(
            {"frames 1\n", "the note that progress is not kept, on the menu", [&] { NotKept(player, true); }});
        steps.push_back({"frames 1\n", "", [&] { NotKept(player, false); }});
        steps.push_back({"tap ButtonStartMission\nseconds 1.5\n", "the bonus coins over the mission window",
                         [] { Global::Instance->player->moneyExtra = 500; }});
        steps.push_back({"key escape\nseconds 1\ntap BonusSelectShield\nseconds 1.5\n", "the booster purchase window"});
        steps.push_back({"key escape\nseconds 1\nkey escape\nseconds 1\ntap ButtonBuySpaceship\nseconds 1.5\n",
                         "the spaceships window"});
        steps.push_back({"tap SpaceshipLock1\nseconds 1.5\n", "the question of a spaceship's purchase"});
        steps.push_back({"key escape\nseconds 1\ntap SpaceshipLock2\nseconds 1.5\n", "a spaceship of a higher level"});
        steps.push_back({"key escape\nseconds 1\nkey escape\nseconds 1\ntap ButtonLeaderboard\nseconds 1.5\n",
                         "the level board without a network"});
        // A mission flown to the station: the reward.
        steps.push_back({"key escape\nseconds 1\ntap ButtonStartMission\nseconds 1.5\n", ""});
        steps.push_back({"tap WindowBeforeStartButton\nwait flight 30\n", "", [&] {
                             m = &player.manager();  // the way back made a new one
                             m->_reqEnabled.assign(4, false);
                             m->reqValues = {0, 0, 0, 0};
                         }});
        // Flown to its end with what it asked for: the rig docks, and the reward comes.
        steps.push_back({"frames 2\n", "", [&] { m->currentKilometers = 1400; }});
        steps.push_back(
            {"wait docking 10\nseconds 4\n", "the flight screen as the rig docks", [&] { m->currentKilometers = 1; }});
        steps.push_back({"wait docked 30\nseconds 1.5\n", "the flight screen docked, under the reward"});
        steps.push_back({"seconds 2.5\n", "the reward"});
        for (const Step& s : steps) {
            if (s.before) s.before();
            ASSERT_EQ(player.Play(s.script), "") << code << ", before " << s.what;
            if (s.what.empty()) continue;
            LookAt(player, code, s.what);
            if (s.what.rfind("the flight screen", 0) == 0 && m) {
                // The distance has its number only while the player steers.
                const bool steering = m->canControlUpDownMovement;
                EXPECT_EQ(m->kilometersCounterLabel->text() == "-", !steering) << code << ", " << s.what;
            }
        }
    }

    // A new device's first run in the language under test, up to the steering lesson, and
    // the ban screen of a profile whose coins do not add up.
    void LookAtTheFirstRunAndTheBan(std::string_view code) {
        using testing_support::FirstRunPlayer;
        {
            FirstRunPlayer player({}, nullptr, 7, GetParam().width, GetParam().height);
            const std::string name = "Mmmmmmmmmmmmmmmmmmmm";
            const std::vector<Step> steps = {
                {"wait first-run 30\ntap Language_" + std::string(code) + "\nframes 2\n",
                 "the first run's languages, one chosen"},
                {"tap LanguageConfirm\nwait policy 10\nseconds 1.5\n", "the privacy policy"},
                {"tap PolicyAccept\nwait intro-typed 60\n", "the story"},
                {"tap-screen\nwait says:tutorial0_welcome 20\nwait tap-to-continue 5\n", "the astronaut's greeting"},
                {"tap-screen\nwait window:tutorial0_WindowName 10\nseconds 0.5\n", "the name window"},
                {"tap tutorial0_NameInputField\ntype " + name + "\nframes 2\n", "the name window with a name"},
                {"tap tutorial0_WindowNameButton\n" + std::string(FirstRunPlayer::kToLesson) + "seconds 1\n",
                 "the steering lesson"},
            };
            for (const Step& s : steps) {
                ASSERT_EQ(player.Play(s.script), "") << code << ", before " << s.what;
                LookAt(player, code, s.what, {name});
            }
        }
        const std::string profile = dir_.path().string() + "/banned.json";
        std::ofstream(profile) << R"({"objectId":"LOCAL","nickname":"Mmmmmmmmmmmmmmmmmmmm","money":900,)"
                               << R"("moneyTotal":500,"moneySpent":0,"level":12,"lang":")" << code << R"("})";
        FirstRunPlayer player({}, nullptr, 7, GetParam().width, GetParam().height);
        ASSERT_EQ(RestoreProfile(profile), std::nullopt);
        ASSERT_EQ(player.Play("wait banned 30\nseconds 1\n"), "") << code;
        LookAt(player, code, "the ban screen");
    }

    // Shows the note that the device does not keep the progress (`on`), as a full disk
    // would, or puts it away again.
    static void NotKept(testing_support::FirstRunPlayer& player, bool on) {
        engine::GameObject* note = player.Named("StoreNotice");
        ASSERT_NE(note, nullptr);
        if (auto* watcher = player.scene().FindObjectOfType<StoreNotice>(true)) watcher->SetEnabled(!on);
        note->SetActive(on);
    }

    // Everything wrong with the screen the player sees now.
    void LookAt(testing_support::FirstRunPlayer& player, std::string_view code, const std::string& what,
                std::vector<std::string> names = {}) {
        if (!shots_.empty()) {
            std::string name = what;
            std::replace(name.begin(), name.end(), ' ', '-');
            const std::string file = shots_ + "/" + std::to_string(GetParam().width) + "x" +
                                     std::to_string(GetParam().height) + "-" + std::string(code) + "-" + name + ".png";
            player.host().renderer()->Render(player.scene());
            EXPECT_EQ(player.host().renderer()->SavePng(file), std::nullopt);
            return;
        }
        const Look look(player.scene());
        for (const std::string& fault : look.Faults(player.scene()))
            ADD_FAILURE() << code << ", " << what << ": " << fault;
        if (what.rfind("the flight screen", 0) == 0)
            for (const std::string& fault : Look::OverWorldArt(player.scene()))
                ADD_FAILURE() << code << ", " << what << ": " << fault;
        if (const std::string together = HintsShownTogether(); !together.empty())
            ADD_FAILURE() << code << ", " << what << ": " << together;
        const std::vector<screen_test::Label> labels = look.Labels();
        for (const std::string& fault : screen_test::ContrastFaults(player.scene(), *player.host().renderer(), labels))
            ADD_FAILURE() << code << ", " << what << ": " << fault;
        for (const std::string& fault : screen_test::PlaceFaults(player.scene(), labels))
            ADD_FAILURE() << code << ", " << what << ": " << fault;
        if (Global::Instance) names.push_back(Global::Instance->player->nickname);
        for (const screen_test::Label& l : labels)
            for (const std::string& word : screen_test::EnglishWordsIn(code, l.text->text(), names))
                ADD_FAILURE() << code << ", " << what << ": \"" << l.text->text() << "\" ("
                              << PathOf(l.text->gameObject()) << ") says \"" << word << "\" in English";
    }

    // Where the screens go when they are saved rather than looked at.
    std::string shots_;
    platform_test::TempDir dir_;
};

TEST_P(ScreenLook, EveryScreenShowsItsWordsAndPicturesUncovered) {
    for (const std::string_view code : LanguageTables::Codes()) {
        SCOPED_TRACE(std::string(code));
        LookAtEveryScreen(code);
    }
}

TEST_P(ScreenLook, TheFirstRunAndTheBanShowTheirWordsUncovered) {
    for (const std::string_view code : LanguageTables::Codes()) {
        SCOPED_TRACE(std::string(code));
        LookAtTheFirstRunAndTheBan(code);
    }
}

// Not a check: saves every screen the test looks at as PNG files, for a person to look at.
//
//     FLOEMARK_SCREENS=/tmp/screens build/debug/bin/game_tests
//         --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_SavesEveryScreen*'
TEST_P(ScreenLook, DISABLED_SavesEveryScreen) {
    const char* to = std::getenv("FLOEMARK_SCREENS");
    if (!to || !*to) GTEST_SKIP() << "FLOEMARK_SCREENS names no folder";
    shots_ = to;
    std::filesystem::create_directories(shots_);
    for (const std::string_view code : LanguageTables::Codes()) {
        LookAtEveryScreen(code);
        LookAtTheFirstRunAndTheBan(code);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenLook,
                         ::testing::Values(Phone{540, 960}, Phone{1080, 1920}, Phone{1080, 2400}, Phone{1920, 1080}),
                         [](const ::testing::TestParamInfo<Phone>& i) {
                             return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace floemark

namespace floemark {
namespace {

// The boards as the local server fills them: every name on them reads as its player typed
// it (blanks, an apostrophe, accents, an emoji), after its place and a blank, and every
// character of it is drawn (no empty boxes).
TEST(ScreenLookBoards, EveryNameOnTheBoardsIsTheNameItsPlayerTyped) {
    const std::string config = testing_support::ServerConfigPath();
    if (config.empty()) GTEST_SKIP() << "needs the local server: scripts/backend start";
    const engine::GameConfig server = engine::GameConfig::Load(config);
    const std::vector<engine::HttpHeader> master = testing_support::MasterHeaders(server.applicationId, server.restKey);
    engine::CurlHttp http;
    // At the top of both boards, where no other test's players reach.
    const std::string tag = engine::Device::NewUuid().substr(0, 4);
    const std::vector<std::string> typed = {"Zo\u00EB d'Arc " + tag, "Ana Mar\u00EDa L\u00F3pez " + tag,
                                            "\U0001F680 Rocket " + tag, "Pilot033" + tag};
    std::set<std::string> ours;
    // They go again with the test, so the boards of later runs have room at the top.
    struct Cleanup {
        engine::CurlHttp& http;
        const engine::GameConfig& server;
        const std::vector<engine::HttpHeader>& master;
        std::set<std::string>& ids;
        ~Cleanup() {
            for (const std::string& id : ids)
                http.Send({engine::HttpMethod::Delete, server.playersUrl + "/" + id, master, std::nullopt});
            http.WaitIdle();
        }
    } cleanup{http, server, master, ours};
    for (size_t k = 0; k < typed.size(); ++k) {
        nlohmann::json record = {{"deviceId", "screen look " + tag + std::to_string(k)},
                                 {"nickname", typed[k]},
                                 {"level", 9990 + static_cast<int>(k)},
                                 {"levelendless", 2.0e10 + static_cast<double>(k)},
                                 // The boards rank what the server has watched a player
                                 // reach; the master key sets that too, or a record made
                                 // a moment ago would rank at level 1 among every other
                                 // test's players.
                                 {"rankLevel", 9990 + static_cast<int>(k)},
                                 {"rankEndless", 2.0e10 + static_cast<double>(k)}};
        auto made = http.Post(server.playersUrl, master, record.dump());
        http.WaitIdle();
        ASSERT_EQ(made.Result().status, 201) << made.Result().body;
        ours.insert(nlohmann::json::parse(made.Result().body)["objectId"].get<std::string>());
    }

    platform_test::TempDir dir;
    const std::string profile = (dir / "profile.json").string();
    std::ofstream(profile) << testing_support::DeviceProfile("Screen Looker", 55, 0);
    testing_support::FirstRunPlayer player(config, nullptr, 7);
    ASSERT_EQ(RestoreProfile(profile), std::nullopt);
    for (int n = 1; n <= 11; ++n) Tutorial::SetDone(n);
    ASSERT_EQ(player.Play("wait menu 30\n"), "");

    struct Board {
        const char* name;
        const char* query;
        Leaderboard::LeaderboardData Leaderboard::*data;
    };
    for (const Board& b :
         {Board{"normal", "?keys=nickname,level&order=-level&limit=1000", &Leaderboard::LeaderboardNormal},
          Board{"endless", "?keys=nickname,levelendless&order=-levelendless&limit=1000",
                &Leaderboard::LeaderboardEndless}}) {
        SCOPED_TRACE(b.name);
        if (std::string(b.name) == "endless") {
            ASSERT_EQ(player.Play("key escape\nseconds 1\n"), "");  // the level board closes first
        }
        ASSERT_EQ(player.Play(std::string("board ") + b.name + "\nwait board:" + b.name + " 30\nseconds 1.5\n"), "");
        // What the server stores, read as JSON.
        auto answer = http.Get(server.playersUrl + b.query, {{"X-Parse-Application-Id", server.applicationId},
                                                             {"X-Parse-REST-API-Key", server.restKey}});
        http.WaitIdle();
        ASSERT_EQ(answer.Result().status, 200) << answer.Result().body;
        std::map<std::string, std::string> stored;
        const nlohmann::json read = nlohmann::json::parse(answer.Result().body);
        for (const auto& r : read["results"])
            if (r.contains("nickname") && r["nickname"].is_string())
                stored[r["objectId"].get<std::string>()] = r["nickname"].get<std::string>();
        const Leaderboard::LeaderboardData& data = Leaderboard::Instance->*(b.data);
        size_t seen = 0;
        // Every row, those scrolled out of sight too.
        for (LeaderboardButton* entry : player.scene().FindObjectsOfType<LeaderboardButton>(true)) {
            if (!entry->nicknameLabel || &entry->transform().parent()->gameObject() != &data.Content->gameObject())
                continue;
            const std::string shown = entry->nicknameLabel->text();
            const size_t dot = shown.find(". ");
            ASSERT_NE(dot, std::string::npos) << shown;
            const size_t n = std::stoul(shown.substr(0, dot));
            ASSERT_GE(n, 1u);
            ASSERT_LE(n, data.ListObjectId.size());
            const std::string& id = data.ListObjectId[n - 1];
            if (!stored.count(id)) continue;  // a player the board found and the reader did not: none
            EXPECT_EQ(shown, PlacedName(std::to_string(n), ShownName(stored[id]))) << "the board shows the stored name";
            if (!ours.count(id)) continue;
            ++seen;
            for (char32_t cp : screen_test::CodePointsOf(shown))
                EXPECT_TRUE(cp == U' ' || entry->nicknameLabel->font()->Draws(cp))
                    << "a character of \"" << shown << "\" is drawn as an empty box";
        }
        EXPECT_EQ(seen, ours.size()) << "each of our players has a row";
    }
    // The looking device's own record goes with the others.
    if (const std::string& own = Global::Instance->player->objectId; !own.empty() && own != "LOCAL") ours.insert(own);
}

}  // namespace
}  // namespace floemark
