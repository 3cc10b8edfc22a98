// What the scene's builders share while they build: the central components, made first,
// which the later builders wire their screens and templates into. Each builder owns one
// part of the scene (core objects, the flight world, the screens and windows).
#pragma once

#include "engine/core/Scene.h"

namespace floemark {

class Audio;
class Global;
class Manager;
class Parse;
class Spaceship;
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
};

// The camera, the central components and the sound.
void BuildCore(SceneParts& parts);

}  // namespace floemark
