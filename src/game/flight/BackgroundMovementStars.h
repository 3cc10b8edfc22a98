// One tile of the star field. It moves up with the flight once per physics step and, as
// it passes the middle of the screen, lays a fresh copy of itself 4.8 units below, so
// the field never ends; it removes itself once it is out of sight above.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Sprite;
}

namespace floemark {

class BackgroundMovementStars : public engine::Component {
public:
    // Distance per physics step per unit of flight speed, before the factor 1.5.
    float speed = 0;
    // This tile has not laid its successor yet.
    bool inst = false;
    engine::Ref<engine::Transform> parent;
    std::vector<std::shared_ptr<engine::Sprite>> stars;
    int startSpawnID = 0;
    // What a successor is built from; the object's own template when left empty.
    engine::Template tile;

    void Start() override;
    void FixedUpdate() override;

    // Where a successor is laid, and the height above which a tile is gone.
    static constexpr float kNextTileY = -4.8f;
    static constexpr double kTopOfField = 4.8;

private:
    void LaySuccessor();
};

}  // namespace floemark
