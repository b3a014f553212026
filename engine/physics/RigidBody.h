#pragma once
// A rigid body. Dynamic bodies are moved by the simulation, which writes their pose back to the object's
// transform after every fixed step; kinematic bodies follow their transform, and the simulation derives their
// velocity from how far they moved in the step. The body's shape is made of the solid colliders on its object
// and on its children (down to the next body).
//
// - Designer fields are read when the body is enabled; after that change them through the setters, which keep
//   the fields current.
// - Drag and AngularDrag are the usual per-step damping: every fixed step the velocity is multiplied by
//   1 / (1 + dt * drag).
// - Moving the transform of a dynamic body teleports it (its velocity is kept).
// - Interpolated bodies are drawn between their last two simulated poses: the transform holds the drawn pose
//   during the render hooks only; everything else reads the simulated pose.

#include "engine/core/Component.h"
#include "engine/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,          // a force in newtons over the next step: dv = F / m * dt
    Acceleration,   // the same ignoring mass: dv = a * dt
    Impulse,        // at once: dv = J / m
    VelocityChange  // at once, ignoring mass: dv = value
};

enum class RigidBodyInterpolation { None, Interpolate };
enum class CollisionDetectionMode { Discrete, Continuous };

class RigidBody final : public Component {
public:
    // The lightest a dynamic body may be: a zero mass would make it static.
    static constexpr float c_MinimumMass = 1e-3f;
    // A body slower than this (u/s, rad/s) for two seconds falls asleep. Bullet's own defaults (0.8, 1.0)
    // would freeze a slowly sliding shaving.
    static constexpr float c_SleepLinearSpeed = 0.1f;
    static constexpr float c_SleepAngularSpeed = 0.1f;

    RigidBody();
    ~RigidBody() override;

    float Mass = 1.0f;
    float Drag = 0.0f;
    float AngularDrag = 0.05f;
    bool UseGravity = true;
    bool IsKinematic = false;
    RigidBodyInterpolation Interpolation = RigidBodyInterpolation::None;
    CollisionDetectionMode CollisionDetection = CollisionDetectionMode::Discrete;
    // rad/s. Above the ~60 rad/s a throw may add, and just under the quarter turn per step that Bullet itself
    // allows at 50 Hz (78.5 rad/s), so the cap reads the same whatever happens inside a step.
    float MaxAngularSpeed = 75.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Mass", Mass);
        v.Field("Drag", Drag);
        v.Field("AngularDrag", AngularDrag);
        v.Field("UseGravity", UseGravity);
        v.Field("IsKinematic", IsKinematic);
        v.Field("Interpolation", Interpolation);
        v.Field("CollisionDetection", CollisionDetection);
        v.Field("MaxAngularSpeed", MaxAngularSpeed);
    }

    // Kept above c_MinimumMass; inertia follows.
    void SetMass(float mass);
    // Kinematic to dynamic recomputes inertia, starts the body at rest and wakes it.
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    void SetDrag(float drag);
    void SetAngularDrag(float drag);
    void SetInterpolation(RigidBodyInterpolation interpolation);
    void SetCollisionDetection(CollisionDetectionMode mode);
    void SetMaxAngularSpeed(float radiansPerSecond);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // rad/s about world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    Vector3 PointVelocity(const Vector3& worldPoint) const;

    // Teleports the body and its transform.
    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);

    // Ignored by kinematic bodies. Each wakes the body.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point also turns the body.
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    void SetNeverSleep(bool neverSleep);
    bool NeverSleep() const { return m_NeverSleep; }

    // The solid colliders that form the shape, as of the last physics sync.
    const std::vector<Collider*>& Colliders() const { return m_Solids; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Joint;

    bool IsDynamic() const { return !IsKinematic; }
    // Checks the designer fields and hands them to the simulation body.
    void ApplyFields(float fixedStep);
    void ApplyMassProperties();
    void ApplyContinuousCollision();
    void ApplyDamping(float dt);
    void ApplyGravity();
    void ClampAngularSpeed();
    void TeleportTo(const Vector3& position, const Quaternion& rotation);

    PhysicsWorld* m_Physics = nullptr;
    std::unique_ptr<btRigidBody> m_Body;
    std::unique_ptr<btCompoundShape> m_Compound;
    std::unique_ptr<btCollisionShape> m_EmptyShape;
    std::vector<Collider*> m_Solids;
    Vector3 m_PreStepVelocity{0.0f};
    Vector3 m_PreStepPosition{0.0f};
    Vector3 m_PreviousPosition{0.0f};
    Vector3 m_CurrentPosition{0.0f};
    Quaternion m_PreviousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion m_CurrentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t m_SyncedVersion = 0;
    uint64_t m_DrawnVersion = 0;  // transform version while it shows the interpolated pose
    size_t m_Slot = SIZE_MAX;
    float m_DampingStep = 0.0f;   // fixed step the damping was converted for
    uint32_t m_Id = 0;
    int m_Layer = -1;
    int m_Depth = 0;
    bool m_ShapeDirty = true;
    bool m_InWorld = false;
    bool m_NeverSleep = false;
    bool m_ShowingDrawnPose = false;
};

}  // namespace engine
