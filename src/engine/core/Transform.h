// Position, rotation about z and scale of a game object, relative to its parent. World
// values go through the whole parent chain: translation, rotation and non-uniform scale
// of every ancestor.
#pragma once

#include <string_view>
#include <vector>

#include "Component.h"
#include "Math.h"

namespace engine {

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyLinear(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // The inverse map; a degenerate map (a zero scale) inverts to the identity's shape
    // at the origin so callers never divide by zero.
    Affine2 Inverse() const;
    static Affine2 TRS(Vector2 t, float degrees, Vector2 s);
};

class Transform : public Component {
public:
    bool IsTransform() const override { return true; }

    // Local values, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalRotation(float degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    float rotation() const;  // degrees about z
    void SetRotation(float degrees);
    // The world scale as the product of the chain's scales (exact unless a rotated
    // ancestor sits between non-uniform scales, where a 2D scale cannot say it).
    Vector3 lossyScale() const;

    Affine2 LocalMatrix() const;
    Affine2 LocalToWorldMatrix() const;
    Affine2 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 localDir) const;  // rotation only
    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // With worldPositionStays the object keeps its world position, rotation and scale;
    // without it keeps its local values and moves with the new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names "a/b/c"; inactive children count.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Bumped on every change of this transform; renderers and physics compare it.
    uint32_t version() const { return version_; }

protected:
    virtual void OnTransformChanged() {}

private:
    friend class Scene;
    void Touch() {
        ++version_;
        OnTransformChanged();
    }

    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;
};

}  // namespace engine
