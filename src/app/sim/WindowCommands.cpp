/*
 * Gives a script access to the scene's windows, loading doors and hints, and prints the object
 * tree to look names up in. Windows are found by name at each use rather than kept by pointer,
 * since a scene load replaces them. The names for the `window:` conditions are taken once, at
 * registration, so the scene must have its windows by then. The commands call the same game
 * methods that the windows, doors and hints offer, and return at once without running frames.
 */
#include "app/sim/WindowCommands.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <typeinfo>

#include "app/sim/SimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/localisation/LanguageText.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// The window of that name in the scene as it is now (windows come anew with each load).
WindowsSystem* WindowNamed(engine::Scene& scene, const std::string& name) {
    // Objects sharing the name but lacking the component leave `found` null, so the search goes on
    // past them; the first real window wins.
    WindowsSystem* found = nullptr;
    scene.ForEachNamed(
        name,
        [&](engine::GameObject& o) {
            if (!found) found = o.GetComponent<WindowsSystem>();
        },
        true);
    return found;
}

// A component's class without its namespace: "Image", "WindowsSystem".
std::string ClassOf(const engine::Component& c) {
    // typeid on a reference to a polymorphic object gives its actual class, not Component.
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, which has to go back through free and not delete.
    // If it fails the mangled name is used instead, so a component still prints something.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    auto colon = name.rfind("::");
    // Cuts after the last "::", so "floemark::WindowsSystem" becomes "WindowsSystem"; a name
    // without a namespace is kept whole.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// One line per object: name, "(off)" when switched off itself, the tag, the components
// other than the transform, a text's key and its words as they are now.
void PrintTree(const engine::GameObject& o, int depth, std::ostream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name();
    // Looks at the object's own switch, so a child hidden only through its parent carries no mark;
    // the parent's line above it shows the reason.
    if (!o.activeSelf()) out << " (off)";
    if (!o.tag().empty() && o.tag() != "Untagged") out << " #" << o.tag();
    const std::string* words = nullptr;
    std::string key;
    bool first = true;
    for (const auto& c : o.components()) {
        // The transform is compared as a Component pointer, because the list holds base pointers
        // and the two must be of the same type to match.
        if (!c || static_cast<const engine::Component*>(&o.transform()) == c.get()) continue;
        // The bracket opens with the first component printed, so an object with nothing but a
        // transform gets no brackets. Two components come out as "  [Image WindowsSystem]".
        out << (first ? "  [" : " ") << ClassOf(*c);
        first = false;
        if (auto* t = dynamic_cast<const engine::Text*>(c.get())) words = &t->text();
        if (auto* lt = dynamic_cast<const LanguageText*>(c.get())) key = lt->value;
    }
    if (!first) out << "]";
    if (!key.empty()) out << " key=" << key;
    if (words && !words->empty()) {
        // The text is cut to 48 bytes, and dots follow only if there was more: 48 bytes print
        // whole, 49 print 48 and the dots. Line breaks become spaces to keep one line per object.
        std::string shown = words->substr(0, 48);
        for (char& ch : shown)
            if (ch == '\n') ch = ' ';
        out << " \"" << shown << (words->size() > 48 ? "...\"" : "\"");
    }
    out << "\n";
    // Children follow their parent directly, indented two spaces further, so depth 2 starts at
    // column four.
    for (const engine::Transform* child : o.transform().children()) PrintTree(child->gameObject(), depth + 1, out);
}

}  // namespace

void AddWindowCommands(SimDriver& driver) {
    GameHost& host = driver.host();
    engine::Scene& scene = host.scene();

    // One condition per window the scene builds.
    for (WindowsSystem* w : scene.FindObjectsOfType<WindowsSystem>(true)) {
        std::string name = w->gameObject().name();
        // The closure copies the name and looks the window up again at each test; a pointer to the
        // window found now would dangle after a load. The scene is held by reference and has to
        // outlive the host's conditions.
        host.conditions["window:" + name] = [&scene, name] {
            WindowsSystem* found = WindowNamed(scene, name);
            return found && found->isOpen;
        };
    }
    host.conditions["doors-open"] = [] { return LoadingScreen::Instance && LoadingScreen::Instance->isOpen; };

    driver.AddCommand("window", "window NAME", "toggle the window named NAME, as its button would",
                      [&scene](const Args& a, std::ostream&) -> Result {
                          if (a.size() != 1) return "window needs the name of one window";
                          WindowsSystem* w = WindowNamed(scene, a[0]);
                          if (!w) return "no window named '" + a[0] + "'";
                          // This is a toggle, so running it twice brings the window back to where
                          // it was. A script that needs it open can confirm with `wait
                          // window:NAME`.
                          w->WindowChangeState();
                          return std::nullopt;
                      });
    driver.AddCommand("tree", "tree [NAME]",
                      "print the scene's objects with their components (from the object NAME down)",
                      [&scene](const Args& a, std::ostream& out) -> Result {
                          if (a.size() > 1) return "tree takes at most one object name";
                          if (a.size() == 1) {
                              engine::GameObject* from = nullptr;
                              scene.ForEachObject([&](engine::GameObject& o) {
                                  // Takes the first object of that name in the scene's order and
                                  // ignores later ones. Objects about to be destroyed are skipped,
                                  // so a replacement of the same name is found instead.
                                  if (!from && !o.IsPendingDestroy() && o.name() == a[0]) from = &o;
                              });
                              if (!from) return "no object named '" + a[0] + "'";
                              PrintTree(*from, 0, out);
                              return std::nullopt;
                          }
                          scene.ForEachObject([&](engine::GameObject& o) {
                              // Starts only from objects without a parent, since PrintTree reaches
                              // the rest itself; starting from others too would print them twice.
                              if (!o.transform().parent() && !o.IsPendingDestroy()) PrintTree(o, 0, out);
                          });
                          return std::nullopt;
                      });
    driver.AddCommand("doors", "doors open|close", "open or shut the loading doors",
                      [](const Args& a, std::ostream&) -> Result {
                          if (a.size() != 1 || (a[0] != "open" && a[0] != "close")) return "doors needs open or close";
                          if (!LoadingScreen::Instance) return "the scene has no loading doors";
                          if (a[0] == "open") LoadingScreen::Instance->Open();
                          else LoadingScreen::Instance->Close();
                          return std::nullopt;
                      });
    driver.AddCommand("hint", "hint N",
                      "show hint N (1 to 11) as the game does, with the astronaut's words if it has any",
                      [](const Args& a, std::ostream&) -> Result {
                          auto n = a.size() == 1 ? ParseWhole(a[0]) : std::nullopt;
                          if (!n || *n < 1 || *n > 11) return "hint needs a hint number from 1 to 11";
                          Tutorial* t = Tutorial::Instance;
                          if (!t) return "the scene has no hints";
                          // The range check above makes the narrowing from long to int lossless.
                          int id = static_cast<int>(*n);
                          Tutorial::SetKey(id, "open");
                          t->EnableTutorialCanvas(id);
                          // Hint 7's words are on its own canvas; hints 1 and 3 have none to speak.
                          std::string key = "tutorial" + std::to_string(id) + "_info";
                          // The English table decides whether a hint has words at all: hint 4
                          // looks for "tutorial4_info", and a hint without such a key shows its
                          // canvas alone.
                          auto english = LanguageTables::Text("en", key);
                          // The chosen language supplies the words once it is set; before that, as
                          // in a first run still at the language screen, the English ones stand
                          // in.
                          if (english && id != 7)
                              t->EnableAstronautCanvas(Language::isSet ? Language::Text(key) : std::string(*english));
                          return std::nullopt;
                      });
}

}  // namespace floemark
