#include "PhysicsModule.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsModule::PhysicsStep(Scene& scene) {
    // A scene without bodies has no world to step, unless objects kept across a reload
    // wait to join one.
    PhysicsWorld* world = scene.FindExtension<PhysicsWorld>();
    if (!world && PhysicsWorld::HasWaiting(scene)) world = &scene.Extension<PhysicsWorld>();
    if (world) world->Step();
}

}  // namespace engine
