// What the scene's builders share while they build: the central components, made first,
// which the later builders wire their screens and templates into. Each builder owns one
// part of the scene (core objects, the flight world, the screens and windows).
#pragma once

#include <array>

#include "engine/core/Scene.h"

namespace floemark {

class Audio;
class Global;
class IceBehaviour;
class Language;
class Manager;
class Parse;
class Spaceship;
class SpaceshipController;
class Tutorial;
namespace kit {
class HintPointer;
class SpeakerPlace;
}

struct SceneParts {
    engine::Scene& scene;
    engine::GameObject* game = nullptr;  // the object that carries the central components
    Global* global = nullptr;
    Parse* parse = nullptr;
    Language* language = nullptr;
    Manager* manager = nullptr;
    Spaceship* spaceship = nullptr;
    Audio* audio = nullptr;
    Tutorial* tutorial = nullptr;
    // The canvas the dialogs are built on (kit::BuildWindow); made by BuildOverlays.
    engine::Transform* windowLayer = nullptr;
    // The pointer of each hint, by tutorial number (none for 0 and 11): aim one at its
    // button with `hintPointer[n]->target = &Ui::Rect(button);`.
    std::array<kit::HintPointer*, 12> hintPointer{};
    // Moves the astronaut out of the way; the menu adds the buttons it must leave readable.
    kit::SpeakerPlace* speaker = nullptr;
    // Places in the menu that later builders fill with their own controls (the settings
    // button, the advert button); made by the screens' builder.
    engine::Transform* menuSettingsSlot = nullptr;
    engine::Transform* menuAdvertSlot = nullptr;
    SpaceshipController* rig = nullptr;  // the flight world's rig and its ice
    IceBehaviour* ice = nullptr;
};

// The camera, the central components and the sound.
void BuildCore(SceneParts& parts);
// Hands the central components what they use of each other: the language switch keeps
// the choice in the player's record and rewrites the information panel; a record taken
// from the server lets the hints its level has passed go. BuildCore calls it; so do
// tests' small scenes of the central components (parts.global, language, manager and
// tutorial set).
void ConnectCore(SceneParts& parts);
// Every window of the scene moves the hints on when the player toggles it. Runs once the
// windows are built.
void ConnectWindows(SceneParts& parts);
// The dialog layer with the exit question and the information window, the feature hints
// and the astronaut's speech, the loading doors, the grey cover and not-unlocked label
// templates.
void BuildOverlays(SceneParts& parts);
// The screens: the main menu, the information panel and the coin counter, the flight
// screen, the before-start, booster, end-of-run, reward and spaceship windows.
void BuildScreens(SceneParts& parts);
// The flight's world: the rig, the ice and its label, the star field, the station, and
// the templates the spawners and boosters create, wired into the game manager.
void BuildFlightWorld(SceneParts& parts);
// The first run's screens (language, privacy policy, intro, name), the arrows at the
// ships and the steering lesson's targets.
void BuildFirstRun(SceneParts& parts);
// The ban screen, the update window over the shut doors, and the two leaderboard windows
// (their lists, the own-place panels, the entry template and the rank icons).
void BuildStartupScreens(SceneParts& parts);

// The settings window (switches, languages, about, privacy), the advert window and the
// advert offer of the menu. Runs last: it uses the menu's places and coin counter.
void BuildSettingsAndAdverts(SceneParts& parts);

}  // namespace floemark
