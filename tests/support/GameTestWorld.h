// A small game scene for tests: the central components on one object (profile holder,
// REST client, language, game manager, ships, tutorial, fades, sound), connected as the
// scene's core connects them, over a platform of null services (a store in memory, no
// network), stepped at 1/60 s. A test adds the screen parts it needs and calls Start().
#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/audio/Audio.h"
#include "game/backend/Parse.h"
#include "game/flow/Manager.h"
#include "game/flow/ProcessState.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Spaceship.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/Extensions.h"
#include "scene/SceneParts.h"
#include "support/TestWorld.h"

namespace testing_support {

class GameTestWorld {
public:
    // A fresh process unless told that the scene is reloaded in the same one (the ship
    // selection, the language and the connection flag outlive reloads).
    // With `platform`, the real services are set up from it first (a data folder, a
    // configuration naming the local server).
    explicit GameTestWorld(bool freshProcess = true, const engine::PlatformOptions* platform = nullptr) {
        engine::Platform::Reset();
        if (platform) engine::Platform::SetUp(*platform);
        if (freshProcess) floemark::ResetProcessState();
        floemark::Parse::isInternetAvailable = true;
        // A device that has a player (the start-up then waits quietly for a profile that
        // is not stored, rather than starting one afresh); a test of the first run deletes
        // the key, a test of the fresh start clears the wait.
        if (!platform) engine::Platform::store().SetInt(floemark::Global::kIntroKey, 1);
        floemark::Global::waitForStoredProfileForTests = !platform;
        engine::Scene::BuildScope build(world.scene);
        game = &world.scene.CreateObject("Game");
        global = &game->AddComponent<floemark::Global>();
        parse = &game->AddComponent<floemark::Parse>();
        game->AddComponent<floemark::Korvanti::Extensions>();
        language = &game->AddComponent<floemark::Language>();
        manager = &game->AddComponent<floemark::Manager>();
        spaceship = &game->AddComponent<floemark::Spaceship>();
        tutorial = &game->AddComponent<floemark::Tutorial>();
        audio = &world.scene.CreateObject("Audio").AddComponent<floemark::Audio>();
        floemark::SceneParts core = parts();
        floemark::ConnectCore(core);
    }
    ~GameTestWorld() { engine::Platform::Reset(); }

    // The central components, gathered as the scene's builders take them.
    floemark::SceneParts parts() {
        floemark::SceneParts p{world.scene};
        p.game = game;
        p.global = global;
        p.parse = parse;
        p.language = language;
        p.manager = manager;
        p.spaceship = spaceship;
        p.audio = audio;
        p.tutorial = tutorial;
        return p;
    }

    // An interface text under a canvas of its own, for a field of the manager.
    engine::Text* MakeText(const char* name) {
        if (!canvasRoot) canvasRoot = &engine::Ui::CreateCanvas(world.scene, "TestCanvas", 0).transform();
        return &engine::Ui::CreateText(*canvasRoot, name, "", 8, {100, 20});
    }

    void Step(int frames = 1) { world.Step(frames); }
    // Steps frames, letting every request in flight get its answer before each one, until
    // `done` holds or `frames` have run; true when it held.
    template <class F>
    bool StepUntil(F&& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine::Platform::http().WaitIdle();
            world.Step();
        }
        return done();
    }
    floemark::Global::Player& player() { return *global->player; }

    TestWorld world;
    engine::GameObject* game = nullptr;
    floemark::Global* global = nullptr;
    floemark::Parse* parse = nullptr;
    floemark::Language* language = nullptr;
    floemark::Manager* manager = nullptr;
    floemark::Spaceship* spaceship = nullptr;
    floemark::Tutorial* tutorial = nullptr;
    floemark::Audio* audio = nullptr;
    engine::Transform* canvasRoot = nullptr;
};

}  // namespace testing_support
