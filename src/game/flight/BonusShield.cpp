/*
 * Answers an asteroid's hit on the shield with a camera shake, a sound, a flash and a push
 * outwards. The rock is not destroyed here, and one vector, from the rock to the shield's centre,
 * sets both the flash's angle and the push.
 */
#include "game/flight/BonusShield.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/audio/Audio.h"
#include "game/flight/CameraShake.h"

namespace floemark {

// Takes 90 degrees off so that a vector pointing straight up gives 0; one pointing right gives
// -90.
float BonusShield::FlashAngle(engine::Vector2 d) { return std::atan2(d.y, d.x) * engine::kRad2Deg - 90; }

void BonusShield::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* asteroid = collision.gameObject;
    if (!asteroid || !asteroid->CompareTag("Asteroid")) return;
    // 1, 2.
    if (CameraShake::Instance) StartRoutine(CameraShake::Instance->Shake(0.3f, 0.1f));
    Audio::Get().PlayShieldHit();
    // 3. A flash on the bubble, facing the hit.
    const engine::Vector3 d = transform().position() - asteroid->transform().position();
    if (ShieldHitPrefab) {
        engine::GameObject& flash = scene().Instantiate(ShieldHitPrefab, &transform());
        flash.transform().SetRotation(FlashAngle({d.x, d.y}));
    }
    // 4. Away from the centre, as hard as the rock is heavy.
    if (engine::Rigidbody2D* body = collision.rigidbody) {
        // The vector points inwards, hence the minus signs: a rock of mass 3 straight above gives
        // u = (0, -1) and a force of (0, 3), upwards.
        const engine::Vector3 u = d.Normalized();
        const float m = body->mass();
        body->AddForce({-u.x * m, -u.y * m});
    }
}

}  // namespace floemark
