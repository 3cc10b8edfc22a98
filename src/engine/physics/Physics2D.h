// Queries on the active scene's physics world, as game code asks them.
#pragma once

#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Physics2D {
public:
    // The first (oldest) collider overlapping the circle, or null. Triggers count unless
    // `triggers` says to ignore them.
    static Collider2D* OverlapCircle(Vector2 center, float radius, QueryTriggers triggers = QueryTriggers::Include);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     QueryTriggers triggers = QueryTriggers::Include);
};

}  // namespace engine
