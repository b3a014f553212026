/*
 * Keeps a Bullet rigid body in step with a component's settings and passes forces, velocities,
 * poses and sleep requests to it. The Bullet body exists from construction, so settings can be
 * applied before a PhysicsWorld takes it; enabling and disabling only register and unregister it.
 * ApplyFields checks the fields and then pushes mass, damping and continuous collision, while the
 * setters redo just the part they affect. Mass properties and the sweep size derive from the
 * current shape, so they have to be applied again when it changes. Kinematic bodies ignore forces
 * and velocity changes.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Bullet damps by v *= (1 - d)^dt; this d gives the per-step v *= 1 / (1 + dt * drag) at this step length.
float DampingFor(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends here; a zero step would divide by zero
    // below.
    if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
    // With drag 1 and dt 0.02, d = 1 - 1.02^-50, about 0.63; Bullet's (1 - d)^0.02 then gives 1 /
    // 1.02, about 0.98 per step.
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

RigidBody::RigidBody() : m_EmptyShape(std::make_unique<btEmptyShape>()) {
    // No motion state is passed, so poses go in and out through the body's world transform. Bullet
    // keeps only a raw pointer to the empty shape, which must therefore outlive its use by the
    // body.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, m_EmptyShape.get(), btVector3(0.1f, 0.1f, 0.1f));
    m_Body = std::make_unique<btRigidBody>(info);
    m_Id = PhysicsWorld::NewId();
    // Room for the one solid most bodies have: a collider turning solid later (a thrown shaving's) adds none.
    m_Solids.reserve(1);
}

RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() { PhysicsWorld::Of(GetWorld()).AddBody(*this); }

void RigidBody::OnDisable() {
    if (m_Physics) m_Physics->RemoveBody(*this);
}

// Repairs bad values in the fields themselves, so later reads see the corrected number. The
// negated comparisons catch NaN as well as values that are too small. An infinite MaxAngularSpeed
// is accepted and means no limit.
void RigidBody::ApplyFields(float fixedStep) {
    const std::string& name = GetObject().Name();
    if (!(Mass >= c_MinimumMass) || !std::isfinite(Mass)) {
        Log::Warning("Rigid body '{}': mass {} is not above zero; using {}", name, Mass, c_MinimumMass);
        Mass = c_MinimumMass;
    }
    if (!(Drag >= 0.0f) || !std::isfinite(Drag)) {
        Log::Warning("Rigid body '{}': drag {} is invalid; using 0", name, Drag);
        Drag = 0.0f;
    }
    if (!(AngularDrag >= 0.0f) || !std::isfinite(AngularDrag)) {
        Log::Warning("Rigid body '{}': angular drag {} is invalid; using 0", name, AngularDrag);
        AngularDrag = 0.0f;
    }
    if (!(MaxAngularSpeed >= 0.0f)) {
        Log::Warning("Rigid body '{}': maximum angular speed {} is invalid; using 75", name, MaxAngularSpeed);
        MaxAngularSpeed = 75.0f;
    }
    ApplyMassProperties();
    ApplyDamping(fixedStep);
    ApplyContinuousCollision();
}

// Switches the Bullet body between kinematic and dynamic according to IsKinematic, and recomputes
// inertia from the current shape. It also forces the activation state, so calling it on a sleeping
// dynamic body wakes it.
void RigidBody::ApplyMassProperties() {
    btRigidBody& rb = *m_Body;
    const int flags = rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (IsKinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        // The solver reads the world-space inverse inertia, which Bullet refreshes only for dynamic bodies: left
        // at the last dynamic (or construction) value, a kinematic body would turn under every off-centre
        // contact instead of holding it, and bodies landing on it away from its origin would sink through.
        rb.updateInertiaTensor();
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const float mass = std::max(Mass, c_MinimumMass);
        btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5 while shapeless
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) shape->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        rb.updateInertiaTensor();
        // The state has to be forced: Bullet's ordinary setter refuses to leave
        // DISABLE_DEACTIVATION, so a body that was kinematic could otherwise never sleep again.
        rb.forceActivationState(m_NeverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    }
    // Comes after the mass change because Bullet stores gravity as a force, computed from the
    // inverse mass at the time of the call.
    ApplyGravity();
}

// The damping value is only right for one step length, so that length is remembered for the drag
// setters to reuse.
void RigidBody::ApplyDamping(float dt) {
    m_DampingStep = dt;
    m_Body->setDamping(DampingFor(Drag, dt), DampingFor(AngularDrag, dt));
}

// Gravity is zero until the body has a physics world, so this must run again once m_Physics is
// set.
void RigidBody::ApplyGravity() {
    const Vector3 gravity = UseGravity && m_Physics ? m_Physics->Gravity() : Vector3(0.0f);
    m_Body->setGravity(ToBt(gravity));
}

void RigidBody::ApplyContinuousCollision() {
    btRigidBody& rb = *m_Body;
    const btCollisionShape* shape = rb.getCollisionShape();
    if (CollisionDetection != CollisionDetectionMode::Continuous || IsKinematic || !shape ||
        shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
        // A zero threshold turns Bullet's continuous test off.
        rb.setCcdMotionThreshold(0.0f);
        return;
    }
    // Sweep a ball that fits inside the shape whenever the body moves more than half its thinnest size in
    // one step; that is when a discrete step could skip through a wall.
    btVector3 low, high;
    // Measured with the identity pose, so the size does not depend on how the body is turned at
    // the moment.
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    // A shape 1 x 1 x 0.2 gives a threshold of 0.1 and a sweep radius of 0.08. The lower limit
    // keeps a flat shape from producing a zero threshold, which would disable the sweep.
    const float thinnest = std::max(std::min({size.x(), size.y(), size.z()}), 1e-3f);
    rb.setCcdMotionThreshold(0.5f * thinnest);
    rb.setCcdSweptSphereRadius(0.4f * thinnest);
}

void RigidBody::ClampAngularSpeed() {
    const btVector3 w = m_Body->getAngularVelocity();
    const float max = std::max(MaxAngularSpeed, 0.0f);
    const float speed2 = w.length2();
    // Scales the vector and keeps its axis: 100 rad/s with a limit of 75 is multiplied by 0.75.
    // The speed is above zero here, so the division is sound even when the limit is 0.
    if (speed2 > max * max) m_Body->setAngularVelocity(w * (max / std::sqrt(speed2)));
}

void RigidBody::TeleportTo(const Vector3& position, const Quaternion& rotation) {
    const btTransform pose = ToBt(position, rotation);
    m_Body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the change since this pose; left behind, the
    // jump would count as very fast motion.
    m_Body->setInterpolationWorldTransform(pose);
    // Previous and current poses are set alike so that interpolation does not draw a slide from
    // the old place. Velocities are left as they were.
    m_PreviousPosition = m_CurrentPosition = position;
    m_PreviousRotation = m_CurrentRotation = rotation;
    if (!m_InWorld) return;
    // A sleeping body is not simulated, so without this it could hang in the air at its new place.
    if (!IsKinematic) m_Body->activate(true);
    m_Physics->UpdateBounds(*m_Body);
}

// ---- Settings ---------------------------------------------------------------------------------------------

void RigidBody::SetMass(float mass) {
    if (!(mass >= c_MinimumMass) || !std::isfinite(mass)) {
        Log::Warning("Rigid body '{}': mass {} is not above zero; using {}", GetObject().Name(), mass, c_MinimumMass);
        mass = c_MinimumMass;
    }
    Mass = mass;
    // A kinematic body only stores the mass; it takes effect when the body turns dynamic.
    if (!IsKinematic) ApplyMassProperties();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (IsKinematic == kinematic) return;
    // Set before the calls below, since ApplyMassProperties chooses its branch from this field.
    IsKinematic = kinematic;
    if (m_Physics)
        m_Physics->BodyModeChanged(*this);
    else
        ApplyMassProperties();
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (UseGravity == useGravity) return;
    UseGravity = useGravity;
    ApplyGravity();
    // A sleeping body would not react to the new gravity until something else woke it.
    if (m_InWorld && !IsKinematic) m_Body->activate();
}

void RigidBody::SetDrag(float drag) {
    Drag = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    // Uses the world's fixed step while no step length has been recorded yet.
    ApplyDamping(m_DampingStep > 0.0f ? m_DampingStep : GetWorld().GetTime().FixedDeltaTime);
}

void RigidBody::SetAngularDrag(float drag) {
    AngularDrag = std::isfinite(drag) ? std::max(drag, 0.0f) : 0.0f;
    ApplyDamping(m_DampingStep > 0.0f ? m_DampingStep : GetWorld().GetTime().FixedDeltaTime);
}

void RigidBody::SetInterpolation(RigidBodyInterpolation interpolation) {
    Interpolation = interpolation;
    // Drops the older pose, so blending starts from the current one and not from a stale one.
    m_PreviousPosition = m_CurrentPosition;
    m_PreviousRotation = m_CurrentRotation;
}

void RigidBody::SetCollisionDetection(CollisionDetectionMode mode) {
    CollisionDetection = mode;
    ApplyContinuousCollision();
}

void RigidBody::SetMaxAngularSpeed(float radiansPerSecond) {
    // NaN fails the comparison and becomes 0, which stops all spin.
    MaxAngularSpeed = radiansPerSecond >= 0.0f ? radiansPerSecond : 0.0f;
    ClampAngularSpeed();
}

// ---- Motion -----------------------------------------------------------------------------------------------

Vector3 RigidBody::Velocity() const { return FromBt(m_Body->getLinearVelocity()); }

void RigidBody::SetVelocity(const Vector3& velocity) {
    if (IsKinematic || !Finite(velocity)) return;
    m_Body->setLinearVelocity(ToBt(velocity));
    if (m_InWorld) m_Body->activate();
}

Vector3 RigidBody::AngularVelocity() const { return FromBt(m_Body->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const Vector3& radiansPerSecond) {
    if (IsKinematic || !Finite(radiansPerSecond)) return;
    m_Body->setAngularVelocity(ToBt(radiansPerSecond));
    ClampAngularSpeed();
    if (m_InWorld) m_Body->activate();
}

Vector3 RigidBody::PointVelocity(const Vector3& worldPoint) const {
    // Despite its name, Bullet's call takes a world-axis offset from the centre of mass and
    // returns v + w x r. Spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
    return FromBt(m_Body->getVelocityInLocalPoint(ToBt(worldPoint) - m_Body->getCenterOfMassPosition()));
}

Vector3 RigidBody::Position() const {
    // While in the simulation, Bullet's pose is the answer; a move made directly on the transform
    // shows here only after a sync.
    return m_InWorld ? FromBt(m_Body->getWorldTransform().getOrigin()) : GetTransform().Position();
}

Quaternion RigidBody::Rotation() const {
    return m_InWorld ? glm::normalize(FromBt(m_Body->getWorldTransform().getRotation())) : GetTransform().Rotation();
}

void RigidBody::SetPosition(const Vector3& position) {
    if (!Finite(position)) return;
    Transform& t = GetTransform();
    t.SetPosition(position);
    if (!m_InWorld) return;
    TeleportTo(t.Position(), t.Rotation());
    // Records the version after the write, so this move, already passed to Bullet, is not taken
    // for a new outside change.
    m_SyncedVersion = t.Version();
}

void RigidBody::SetRotation(const Quaternion& rotation) {
    Transform& t = GetTransform();
    t.SetRotation(glm::normalize(rotation));
    if (!m_InWorld) return;
    TeleportTo(t.Position(), t.Rotation());
    m_SyncedVersion = t.Version();
}

// Force and Acceleration gather until the next step, while Impulse and VelocityChange alter the
// velocity at once. For mass 2, a value of 10 and a 0.02 step, the speed gained is 0.1, 0.2, 5 and
// 10 in the order of the cases.
void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (IsKinematic || !Finite(force)) return;
    btRigidBody& rb = *m_Body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        case ForceMode::Acceleration: rb.applyCentralForce(f * std::max(Mass, c_MinimumMass)); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        // The linear factor is applied by hand because setting the velocity bypasses it; the other
        // calls apply it themselves.
        case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor()); break;
    }
    if (m_InWorld) rb.activate();
}

void RigidBody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (IsKinematic || !Finite(torque)) return;
    // Torque depends on inertia, so pending shape changes must be applied first. AddForce can skip
    // this because it needs only the mass.
    if (m_Physics) m_Physics->PrepareBody(this);
    btRigidBody& rb = *m_Body;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        case ForceMode::Acceleration: {
            // The torque that gives this angular acceleration: I * a, with I in world axes.
            const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
            const btVector3 inverse = rb.getInvInertiaDiagLocal();
            // The transposed basis turns the vector into body axes, where inertia is diagonal.
            btVector3 local = basis.transpose() * t;
            // An inverse inertia of 0.5 means I = 2, so an acceleration of 3 needs a torque of 6.
            // A zero inverse marks an axis that cannot turn and gets no torque, which also avoids
            // dividing by zero.
            for (int i = 0; i < 3; ++i) local[i] = inverse[i] > 0.0f ? local[i] / inverse[i] : 0.0f;
            rb.applyTorque(basis * local);
            break;
        }
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            ClampAngularSpeed();
            break;
    }
    if (m_InWorld) rb.activate();
}

void RigidBody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(Rotation() * localTorque, mode);
}

// Pushes and turns the body together. The mass-independent modes scale by mass, so the centre
// changes speed as AddForce would make it, but the spin still depends on the inertia.
void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (IsKinematic || !Finite(force) || !Finite(worldPoint)) return;
    if (m_Physics) m_Physics->PrepareBody(this);
    btRigidBody& rb = *m_Body;
    const btVector3 arm = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    const float mass = std::max(Mass, c_MinimumMass);
    switch (mode) {
        case ForceMode::Force: rb.applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: rb.applyForce(ToBt(force) * mass, arm); break;
        case ForceMode::Impulse: rb.applyImpulse(ToBt(force), arm); break;
        case ForceMode::VelocityChange: rb.applyImpulse(ToBt(force) * mass, arm); break;
    }
    if (m_InWorld) rb.activate();
}

// ---- Sleep ------------------------------------------------------------------------------------------------

void RigidBody::Sleep() {
    if (IsKinematic) return;
    // Velocities are cleared so that the body does not resume its old motion on waking.
    m_Body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (IsKinematic) return;
    m_Body->forceActivationState(m_NeverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // Restarts the sleep timer; otherwise a slow body could drop off again almost at once.
    m_Body->setDeactivationTime(0.0f);
}

// A body that is merely about to sleep still counts as awake.
bool RigidBody::IsSleeping() const { return !IsKinematic && m_Body->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::SetNeverSleep(bool neverSleep) {
    m_NeverSleep = neverSleep;
    // WakeUp forces the matching state, which also lifts an earlier DISABLE_DEACTIVATION. For a
    // kinematic body the flag waits until ApplyMassProperties makes it dynamic.
    if (!IsKinematic) WakeUp();
}

}  // namespace engine
