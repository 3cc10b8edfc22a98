// The game's test scene with the flight world of the real game built into it: the
// camera, the rig with its ships and ice, the star field, the station and every flight
// template, wired into the game manager as the game's own scene wires them.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/flight/IceBehaviour.h"
#include "game/flight/SpaceshipController.h"
#include "game/graphics/MapGenerator.h"
#include "scene/SceneParts.h"
#include "support/GameTestWorld.h"

namespace testing_support {

class FlightWorld : public GameTestWorld {
public:
    FlightWorld() {
        engine::Input::Clear();
        engine::Input::SetScreenSize(540, 960);
        engine::Scene& scene = world.scene;
        engine::Scene::BuildScope build(scene);
        auto& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>();
        mapGenerator = &game->AddComponent<floemark::MapGenerator>();
        floemark::SceneParts flight = parts();
        floemark::BuildFlightWorld(flight);
        rig = flight.rig;
        ice = flight.ice;
    }
    ~FlightWorld() { engine::Input::Clear(); }

    // Steering on at `speed`, the ship's top speed as the flight sets it.
    void Fly(float speed) {
        manager->shipMaximumSpeed = floemark::Spaceship::Selected().Speed + 3;
        manager->shipCurrentSpeed = speed;
        manager->canControlUpDownMovement = true;
    }
    // A collision as the physics world tells it to `receiver`, from `other`'s side.
    static engine::Collision2D Contact(engine::GameObject& other, engine::Vector2 point = {}) {
        engine::Collision2D c;
        c.gameObject = &other;
        c.rigidbody = other.GetComponent<engine::Rigidbody2D>();
        c.contactCount = 1;
        c.points[0].point = point;
        return c;
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        world.scene.ForEachObject([&](engine::GameObject& o) {
            if (o.name() == name && !o.IsPendingDestroy()) ++n;
        });
        return n;
    }
    int CountTagged(const char* tag) const { return static_cast<int>(world.scene.FindGameObjectsWithTag(tag).size()); }

    floemark::MapGenerator* mapGenerator = nullptr;
    floemark::SpaceshipController* rig = nullptr;
    floemark::IceBehaviour* ice = nullptr;
};

}  // namespace testing_support
