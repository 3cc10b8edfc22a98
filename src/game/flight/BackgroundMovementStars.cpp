/*
 * Scrolls a star tile at a rate set by the ship's current speed. Each physics step moves it, lets
 * it lay its one successor once it is above height 0, and removes it above the top. The successor
 * receives this tile's settings, so it carries the chain on in the same way.
 */
#include "game/flight/BackgroundMovementStars.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/Manager.h"

namespace floemark {

void BackgroundMovementStars::Start() {
    inst = true;
    if (auto* r = GetComponent<engine::SpriteRenderer>()) {
        if (startSpawnID >= 0 && static_cast<size_t>(startSpawnID) < stars.size())
            r->SetSprite(stars[static_cast<size_t>(startSpawnID)]);
        r->SetFlipX(engine::Random::Range(0.0f, 1.0f) > 0.5f);
        r->SetFlipY(engine::Random::Range(0.0f, 1.0f) > 0.5f);
    }
}

void BackgroundMovementStars::FixedUpdate() {
    const float flight = Manager::Instance ? Manager::Instance->shipCurrentSpeed : 0;
    engine::Transform& t = transform();
    // With a flight speed of 2 and a speed of 0.01 the tile moves 0.03 units this step.
    t.Translate(t.up() * (flight * 1.5f * speed));
    const double y = t.position().y;
    if (y > 0 && inst) LaySuccessor();
    if (y > kTopOfField) scene().Destroy(&gameObject());
}

void BackgroundMovementStars::LaySuccessor() {
    // Cleared before the template check, so a tile tries only once, even when it finds nothing to
    // build from.
    inst = false;
    const engine::Template* from = tile ? &tile : gameObject().sourceTemplate();
    if (!from) return;
    engine::GameObject& next = scene().Instantiate(*from, parent.Get(), {0, kNextTileY, 0}, 0);
    next.SetName("Stars");
    if (auto* s = next.GetComponent<BackgroundMovementStars>()) {
        s->speed = speed;
        s->parent = parent;
        s->stars = stars;
        s->startSpawnID = startSpawnID;
        s->tile = *from;
    }
}

}  // namespace floemark
