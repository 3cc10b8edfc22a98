/*
 * Forwards circle queries to the active scene's physics world, looked up afresh on every call, so
 * nothing is cached across scene changes.
 */
#include "Physics2D.h"

namespace engine {

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, QueryTriggers triggers) {
    Scene* scene = Scene::Active();
    // Finds the world without creating one; no scene or no world gives null, as does no hit.
    PhysicsWorld* world = scene ? scene->FindExtension<PhysicsWorld>() : nullptr;
    return world ? world->OverlapCircle(center, radius, triggers) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, QueryTriggers triggers) {
    Scene* scene = Scene::Active();
    PhysicsWorld* world = scene ? scene->FindExtension<PhysicsWorld>() : nullptr;
    return world ? world->OverlapCircleAll(center, radius, triggers) : std::vector<Collider2D*>{};
}

}  // namespace engine
