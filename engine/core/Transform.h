#pragma once
// Position, rotation and scale of an object relative to its parent, plus the hierarchy itself. World values are
// derived lazily and cached; changing a local value marks the subtree dirty.
//
// Euler angles are in degrees and compose as R = Ry * Rx * Rz (z applied first, then x, then y); reading them
// back gives each angle in [0, 360). The triple last set is remembered, so reading right after setting returns
// the same numbers rather than an equivalent triple.

#include "engine/core/Types.h"

#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(Object& owner) : m_Owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return *m_Owner; }

    // Local values (relative to the parent).
    const Vector3& LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(const Quaternion& q);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    const Vector3& LocalScale() const { return m_LocalScale; }
    void SetLocalScale(const Vector3& s);

    // World values.
    Vector3 Position() const;
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;

    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    // Rotation and scale.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return m_Parent; }
    // keepWorld keeps the world pose (local values change); otherwise the local values are kept.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& Root();
    size_t ChildCount() const { return m_Children.size(); }
    Transform* Child(size_t index) const { return index < m_Children.size() ? m_Children[index] : nullptr; }
    const std::vector<Transform*>& Children() const { return m_Children; }
    // Room for `count` children, for a parent whose children come and go mid-play.
    void ReserveChildren(size_t count) { m_Children.reserve(count); }
    bool IsChildOf(const Transform& ancestor) const;
    // Path of child names separated by '/', relative to this transform.
    Transform* Find(std::string_view path) const;

    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Bumped on every change of this transform's world pose; cheap change detection for renderers and physics.
    uint64_t Version() const;

private:
    friend class Object;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    Object* m_Owner;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;

    Vector3 m_LocalPosition{0.0f};
    Quaternion m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_LocalScale{1.0f};
    Vector3 m_EulerHint{0.0f};
    bool m_EulerHintValid = true;

    mutable Matrix4 m_LocalToWorld{1.0f};
    mutable Quaternion m_WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_Dirty = true;
    mutable uint64_t m_Version = 1;
};

}  // namespace engine
