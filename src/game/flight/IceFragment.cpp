#include "game/flight/IceFragment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace floemark {

void IceFragment::Start() {
    rigid2D = GetComponent<engine::Rigidbody2D>();
    if (rigid2D) {
        rigid2D->SetDrag(0);
        rigid2D->SetFreezeRotation(false);
    }
}

void IceFragment::Update() {
    engine::Vector3 p = transform().position();
    if (OutOfField(p.x, p.y)) scene().Destroy(&gameObject());
}

void IceFragment::OnCollisionEnter2D(const engine::Collision2D& collision) { Push(collision, 5000); }

void IceFragment::OnCollisionStay2D(const engine::Collision2D& collision) {
    // Chips do not settle on the block: every step in touch with it pushes them off.
    if (collision.gameObject && collision.gameObject->CompareTag("Ice")) Push(collision, 1000);
}

void IceFragment::Push(const engine::Collision2D& collision, float strength) {
    // A contact may come before the first frame's set-up has found the body.
    engine::Rigidbody2D* own = rigid2D ? rigid2D.Get() : GetComponent<engine::Rigidbody2D>();
    if (!own || !collision.gameObject) return;
    engine::Vector3 d = transform().position() - collision.gameObject->transform().position();
    own->AddForce(engine::Vector2{d.x, d.y} * strength);
}

}  // namespace floemark
