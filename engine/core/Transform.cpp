/*
 * Holds an object's place in the hierarchy. The local position, rotation and scale are the stored
 * truth; the world matrix and rotation are caches that UpdateWorld rebuilds on demand. Setters
 * change the local values and call MarkDirty, which invalidates the whole subtree, while
 * world-space setters first convert into the parent's space. SetParent relinks the tree and can
 * recompute the local values so that the world pose holds.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace engine {

void Transform::SetLocalPosition(const Vector3& p) {
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalizing keeps rounding errors from building up over repeated rotations. The remembered
    // angles no longer describe this rotation, so they are dropped.
    m_LocalRotation = glm::normalize(q);
    m_EulerHintValid = false;
    MarkDirty();
}

Vector3 Transform::LocalEulerAngles() const {
    // Many angle triples describe one rotation, so converting back from the quaternion could
    // return other angles than the ones set.
    if (m_EulerHintValid) return m_EulerHint;
    return Math::ToEuler(m_LocalRotation);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    // Written directly because SetLocalRotation would clear the hint that is stored next.
    m_LocalRotation = Math::FromEuler(degrees);
    m_EulerHint = Vector3(Math::NormalizeAngle360(degrees.x), Math::NormalizeAngle360(degrees.y),
                          Math::NormalizeAngle360(degrees.z));
    m_EulerHintValid = true;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    m_LocalScale = s;
    MarkDirty();
}

Vector3 Transform::Position() const {
    UpdateWorld();
    // The fourth column of the matrix holds the translation.
    return Vector3(m_LocalToWorld[3]);
}

void Transform::SetPosition(const Vector3& p) {
    if (m_Parent) {
        SetLocalPosition(Vector3(glm::inverse(m_Parent->LocalToWorld()) * Vector4(p, 1.0f)));
    } else {
        SetLocalPosition(p);
    }
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return m_WorldRotation;
}

void Transform::SetRotation(const Quaternion& q) {
    if (m_Parent) {
        // The world rotation is parent * local, so local = inverse(parent) * world.
        SetLocalRotation(glm::inverse(m_Parent->Rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

Vector3 Transform::EulerAngles() const {
    // Without a parent, local and world angles agree, and the local path can return the remembered
    // ones.
    if (!m_Parent) return LocalEulerAngles();
    return Math::ToEuler(Rotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    if (!m_Parent) {
        SetLocalEulerAngles(degrees);
        return;
    }
    SetRotation(Math::FromEuler(degrees));
}

// Multiplies the scales up the chain, so 2 under a parent of 3 gives 6. Rotations between the
// levels are ignored, which makes it inexact when a rotated child sits under a non-uniform scale.
Vector3 Transform::LossyScale() const {
    Vector3 s = m_LocalScale;
    for (const Transform* p = m_Parent; p; p = p->m_Parent) s *= p->m_LocalScale;
    return s;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetRotation(q);
    SetPosition(p);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3(0, 0, 1); }
Vector3 Transform::Right() const { return Rotation() * Vector3(1, 0, 0); }
Vector3 Transform::Up() const { return Rotation() * Vector3(0, 1, 0); }

const Matrix4& Transform::LocalToWorld() const {
    UpdateWorld();
    return m_LocalToWorld;
}

// Inverts the matrix anew on each call; keep the result when converting many points.
Matrix4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorld() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocal() * Vector4(p, 1.0f));
}

// Rotation alone, so the length is kept and neither scale nor position counts.
Vector3 Transform::TransformDirection(const Vector3& d) const { return Rotation() * d; }

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }

// The w of 0 leaves the translation out, where TransformPoint's 1 applies it; rotation and scale
// both act.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorld() * Vector4(v, 0.0f)); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(WorldToLocal() * Vector4(v, 0.0f));
}

void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World) {
        SetPosition(Position() + delta);
    } else {
        // The delta follows the object's axes but not its scale: 1 along an axis moves it 1 world
        // unit.
        SetPosition(Position() + TransformDirection(delta));
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = Math::FromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as in the world
        // branch, about the world's.
        SetLocalRotation(m_LocalRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    const Quaternion q = Math::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        SetLocalRotation(m_LocalRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = Math::AngleAxis(degrees, axis);
    // Turns the offset from the point: at (1, 0, 0), 180 degrees about Y through the origin leads
    // to (-1, 0, 0). The rotation set next turns the object by the same amount, so it keeps its
    // side to the point.
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    const Vector3 dir = worldTarget - Position();
    // Closer than about a millionth of a unit there is no usable direction, and the rotation stays
    // as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Math::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == m_Parent) return;
    // A cycle would make the walks up the parents and MarkDirty's recursion endless.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", m_Owner->Name(),
                   parent->m_Owner->Name());
        return;
    }
    // Read before relinking, because afterwards the same calls would answer for the new parent.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    Transform* oldParent = m_Parent;

    DetachFromParent();
    m_Parent = parent;
    if (parent) parent->m_Children.push_back(this);

    // Without keepWorld the local values stay and the object moves to the matching place under its
    // new parent.
    if (keepWorld) {
        if (parent) {
            const Matrix4 inv = glm::inverse(parent->LocalToWorld());
            m_LocalPosition = Vector3(inv * Vector4(worldPos, 1.0f));
            m_LocalRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            const Vector3 ps = parent->LossyScale();
            // A world scale of 6 under a parent of 3 becomes 2. A parent scale of 0 cannot be
            // divided out, so that axis gets 0.
            m_LocalScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                                   ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        } else {
            m_LocalPosition = worldPos;
            m_LocalRotation = worldRot;
            m_LocalScale = worldScale;
        }
        m_EulerHintValid = false;
    }
    MarkDirty();
    // Called last, when the links and the local pose already agree.
    m_Owner->OnParentChanged(oldParent ? &oldParent->GetObject() : nullptr);
}

// Just unlinks, keeping the order of the remaining siblings. The caller has to mark the transform
// dirty.
void Transform::DetachFromParent() {
    if (!m_Parent) return;
    auto& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent = nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return *t;
}

// Looks at any depth, but a transform is not its own child, which is why SetParent tests for
// itself separately.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = m_Parent; p; p = p->m_Parent)
        if (p == &ancestor) return true;
    return false;
}

// Walks the path one name at a time: "Arm/../Leg" enters Arm, returns and enters Leg. Empty parts
// and "." are skipped, so an empty path yields this transform, while ".." above a root yields
// null. The first child with a matching name is taken, and later ones of that name are not tried
// if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            current = current->m_Parent;
            continue;
        }
        const Transform* next = nullptr;
        for (const Transform* c : current->m_Children) {
            if (c->m_Owner->Name() == name) {
                next = c;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

size_t Transform::SiblingIndex() const {
    const auto& list = m_Parent ? m_Parent->m_Children : m_Owner->SceneRoots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return i;
    // Also the answer when the transform is missing from the list, so 0 does not prove it is
    // first.
    return 0;
}

void Transform::SetSiblingIndex(size_t index) {
    auto& list = m_Parent ? m_Parent->m_Children : m_Owner->SceneRoots();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so the index is the final position: moving A to 1 in A, B, C
    // gives B, A, C.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    auto& list = m_Parent ? m_Parent->m_Children : m_Owner->SceneRoots();
    // One past the last valid place; SetSiblingIndex clamps it, so 3 becomes 2 in a list of three.
    SetSiblingIndex(list.size());
}

// Grows whenever this transform or an ancestor is marked dirty, so comparing it with a stored
// value reveals a possible change of world pose.
uint64_t Transform::Version() const { return m_Version; }

void Transform::MarkDirty() {
    // Every descendant's world pose moves too; their versions must change even if they were already dirty.
    m_Dirty = true;
    ++m_Version;
    for (Transform* c : m_Children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    // Stopping here is right because MarkDirty reaches all descendants: a clean transform has no
    // dirty ancestor.
    if (!m_Dirty) return;
    // Applied right to left: scale, rotate, then move. A point at 1 with scale 2 and position 5
    // ends at 7.
    Matrix4 local = glm::translate(Matrix4(1.0f), m_LocalPosition) * glm::toMat4(m_LocalRotation) *
                    glm::scale(Matrix4(1.0f), m_LocalScale);
    if (m_Parent) {
        // LocalToWorld first refreshes the parent, so a dirty chain is rebuilt from the top down.
        m_LocalToWorld = m_Parent->LocalToWorld() * local;
        m_WorldRotation = m_Parent->Rotation() * m_LocalRotation;
    } else {
        m_LocalToWorld = local;
        m_WorldRotation = m_LocalRotation;
    }
    m_Dirty = false;
}

}  // namespace engine
