#include "app/sim/WindowCommands.h"

#include "app/sim/SimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// The window of that name in the scene as it is now (windows come anew with each load).
WindowsSystem* WindowNamed(engine::Scene& scene, const std::string& name) {
    for (WindowsSystem* w : scene.FindObjectsOfType<WindowsSystem>(true))
        if (w->gameObject().name() == name) return w;
    return nullptr;
}

}  // namespace

void AddWindowCommands(SimDriver& driver) {
    GameHost& host = driver.host();
    engine::Scene& scene = host.scene();

    // One condition per window the scene builds.
    for (WindowsSystem* w : scene.FindObjectsOfType<WindowsSystem>(true)) {
        std::string name = w->gameObject().name();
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
                          w->WindowChangeState();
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
    driver.AddCommand("hint", "hint N", "show hint N (1 to 11) as the game does, with the astronaut's words if it has any",
                      [](const Args& a, std::ostream&) -> Result {
                          auto n = a.size() == 1 ? ParseWhole(a[0]) : std::nullopt;
                          if (!n || *n < 1 || *n > 11) return "hint needs a hint number from 1 to 11";
                          Tutorial* t = Tutorial::Instance;
                          if (!t) return "the scene has no hints";
                          int id = static_cast<int>(*n);
                          Tutorial::SetKey(id, "open");
                          t->EnableTutorialCanvas(id);
                          // Hint 7's words are on its own canvas; hints 1 and 3 have none to speak.
                          std::string key = "tutorial" + std::to_string(id) + "_info";
                          auto english = LanguageTables::Text("en", key);
                          if (english && id != 7)
                              t->EnableAstronautCanvas(Language::isSet ? Language::Text(key) : std::string(*english));
                          return std::nullopt;
                      });
}

}  // namespace floemark
