// What the scene's builders share while they build: the central components, made first,
// which the later builders wire their screens and templates into. Each builder owns one
// part of the scene (core objects, the flight world, the screens and windows).
#pragma once

#include "engine/core/Scene.h"

namespace floemark {

class Audio;
class Global;
class IceBehaviour;
class Manager;
class Parse;
class Spaceship;
class SpaceshipController;
class Tutorial;

struct SceneParts {
    engine::Scene& scene;
    engine::GameObject* game = nullptr;  // the object that carries the central components
    Global* global = nullptr;
    Parse* parse = nullptr;
    Manager* manager = nullptr;
    Spaceship* spaceship = nullptr;
    Audio* audio = nullptr;
    Tutorial* tutorial = nullptr;
    SpaceshipController* rig = nullptr;  // the flight world's rig and its ice
    IceBehaviour* ice = nullptr;
};

// The camera, the central components and the sound.
void BuildCore(SceneParts& parts);
// The flight's world: the rig, the ice and its label, the star field, the station, and
// the templates the spawners and boosters create, wired into the game manager.
void BuildFlightWorld(SceneParts& parts);

}  // namespace floemark
