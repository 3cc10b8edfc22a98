// What the screens' builders share: the main menu, the information panel, the coin
// counter and the interface particles (ScreensScene.cpp), the flight screen
// (ScreensFlight.cpp), the mission and booster windows (ScreensMission.cpp), the end of
// a run and the reward (ScreensResults.cpp) and the spaceship catalogue
// (ScreensShips.cpp). Every part is built on the layers the overlays made before it
// (the window layer, the always-visible canvas) and wired into the game manager and the
// central components as the game's flows expect.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace floemark {

struct Art;
struct SceneParts;
class WindowsSystem;

namespace screens {

// ---- small builders -----------------------------------------------------------------

// A root canvas drawn at `order` with a canvas group, filling the screen.
engine::CanvasGroup& MakeScreen(SceneParts& parts, std::string name, int order);
// A catalogue picture at `scale` whole times its pixels, so the pixels stay square.
engine::Image& Icon(engine::Transform& parent, std::string name, const Art& art, int scale = 1);
// A picture stretched into `size`, keeping its proportions.
engine::Image& Picture(engine::Transform& parent, std::string name, std::shared_ptr<engine::Sprite> sprite,
                       engine::Vector2 size);
// Hangs `rect` from a point of its parent (0..1 each way) at an offset.
void Place(engine::RectTransform& rect, engine::Vector2 anchor, engine::Vector2 offset);
void Place(engine::Component& c, engine::Vector2 anchor, engine::Vector2 offset);
// An icon with its value to the right, 50 x 20 units: a requirement, a reason of the end
// of a run. Its one text is the value the flows write.
engine::GameObject& ValueIcon(engine::Transform& parent, std::string name, const Art& art);
// The same for requirement `slot` (0 blue, 1 red, 2 green gems, 3 the ice); the gem
// icons switch pictures with the colour-blind mode.
engine::GameObject& RequirementValueIcon(engine::Transform& parent, std::string name, int slot);
// A colour of the game's palette by its letter.
engine::Color Palette(char letter);
// Aims hint `hint`'s pointer at `at` (nothing when the hint has no pointer).
void AimHint(SceneParts& parts, int hint, engine::GameObject* at);
// A framed, tinted button face with no label: for icon buttons and booster buttons.
engine::Button& MakePlainButton(engine::Transform& parent, std::string name, engine::Vector2 size,
                                std::function<void()> onClick);

// ---- the parts, in the order BuildScreens calls them ---------------------------------

// The coin counter and the interface particles on the always-visible canvas.
void BuildCoinCounter(SceneParts& parts);
// The flight screen: kilometres, speed and level, fuel, requirements, boosters, warning.
void BuildFlightScreen(SceneParts& parts);
// The before-start window with its booster row, and the booster purchase window.
void BuildMissionWindows(SceneParts& parts);
// The end-of-run window and the reward window, with their flying coin and gift.
void BuildResultWindows(SceneParts& parts);
// The spaceship catalogue with its purchase and information windows; gives the window
// that the menu's spaceship button toggles.
WindowsSystem* BuildSpaceshipWindows(SceneParts& parts);
// The main menu and the information panel.
void BuildMenu(SceneParts& parts, WindowsSystem* spaceships);

// ---- widgets ----------------------------------------------------------------------------

// Writes "Level N" (in the chosen language) while the profile is loaded.
class LevelLabel : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    void LateUpdate() override;
};

// Covers a menu button below a level, once the profile is loaded, with the game
// manager's grey cover, as the start-up covers the endless and spaceship buttons; the
// docking takes the cover away when the level is reached.
class LevelLock : public engine::Component {
public:
    int minLevel = 0;
    void Start() override;

private:
    engine::Routine CoverWhenLoaded();
};

}  // namespace screens
}  // namespace floemark
