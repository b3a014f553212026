/*
 * Simulates particles on the CPU and passes them to the draw list as a single instanced item.
 * Simulate ages and moves the live particles, then spends the step's time on emission through
 * EmitWindow and Spawn, and finally calls Finish once a playing system has neither emission nor
 * particles left. PlaySelf sets both m_Playing and m_Emitting; emission ends first, and m_Playing
 * outlasts it while particles live unless they are cleared. Collect refills m_Instances and the
 * draw item points into that buffer, so it must not be resized while the item is in use.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float c_Gravity = 9.81f;
// Keeps a cycle from having no length, which would let the loop in Simulate run passes that use up
// no time.
constexpr float c_MinimumDuration = 0.01f;
// Bursts with a shorter interval count as not repeating. An interval of 0 without a cycle limit
// would otherwise never get past the end of the window in EmitWindow.
constexpr float c_MinimumInterval = 0.0001f;
constexpr int c_MaximumParticles = 100000;
// A very long step over a very short looping cycle emits at most this many cycles' worth.
constexpr int c_MaximumCyclesPerStep = 1000;

uint32_t g_SystemsCreated = 0;

// Visits an object's own systems before those of its children, at any depth, and skips systems
// already destroyed.
void VisitSystems(Object& object, auto& f) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* system = dynamic_cast<ParticleSystem*>(object.ComponentAt(i)); system && !system->IsDestroyed())
            f(*system);
    }
    for (Transform* child : object.GetTransform().Children()) VisitSystems(child->GetObject(), f);
}

}  // namespace

ParticleSystem::ParticleSystem() { ++g_SystemsCreated; }

// Seeds on first use rather than in the constructor, so a RandomSeed set after construction still
// counts; changing it after the first draw has no effect. A nonzero seed gives a repeatable
// sequence.
Rng& ParticleSystem::Stream() {
    if (!m_Seeded) {
        m_Seeded = true;
        m_Rng.Seed(RandomSeed != 0 ? RandomSeed : 0x9A27ull * g_SystemsCreated + InstanceId());
    }
    return m_Rng;
}

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    VisitSystems(GetObject(), f);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& s) { s.m_Particles.clear(); });
}

// Does nothing while already emitting, so a repeated Play does not restart the cycle. Particles
// left from an earlier run are kept.
void ParticleSystem::PlaySelf() {
    if (m_Emitting) return;
    m_Playing = true;
    m_Emitting = true;
    m_CycleTime = 0.0f;
    m_DelayLeft = std::max(StartDelay, 0.0f);
    m_RateCarry = 0.0f;
    m_BurstFired.assign(Bursts.size(), 0);
}

// Without clearing, m_Playing stays set so that Simulate can call Finish after the last particle
// dies. Clearing resets it here, so StopAction is not carried out.
void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    m_Emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
        m_Particles.clear();
        m_Playing = false;
    }
}

void ParticleSystem::OnEnable() {
    if (PlayOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() { StopSelf(ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::LateUpdate() {
    const TimeState& time = GetWorld().GetTime();
    Simulate(UseUnscaledTime ? time.UnscaledDeltaTime : time.DeltaTime);
}

// Leaves m_Playing alone: particles emitted on a stopped system live and die without triggering
// StopAction.
void ParticleSystem::Emit(int count) { Spawn(std::max(count, 0)); }

void ParticleSystem::ReserveParticles() {
    const size_t capacity = static_cast<size_t>(std::clamp(MaxParticles, 0, c_MaximumParticles));
    if (m_Particles.capacity() < capacity) m_Particles.reserve(capacity);
    // The draw's copy gets the same room now: a system first seen after its particles grew past their last
    // peak, or after they were made out of sight, then grows nothing in the frame that draws it.
    if (m_Instances.capacity() < m_Particles.capacity()) m_Instances.reserve(m_Particles.capacity());
}

void ParticleSystem::Spawn(int count) {
    const int capacity = std::clamp(MaxParticles, 0, c_MaximumParticles);
    ReserveParticles();
    // What exceeds the limit is dropped, not put off: with 990 of 1000 alive, a request for 30
    // spawns 10. If MaxParticles was lowered below the live count, the result is negative and
    // nothing spawns.
    count = std::min(count, capacity - ParticleCount());
    if (count <= 0) return;

    Rng& rng = Stream();
    const Transform& t = GetTransform();
    const bool world = SimulationSpace == ParticleSimulationSpace::World;
    const Matrix4& toWorld = t.LocalToWorld();
    const Quaternion rotation = t.Rotation();
    const float radius = std::max(ShapeRadius, 0.0f);
    const float angle = glm::radians(std::clamp(ShapeAngle, 0.0f, 90.0f));

    for (int i = 0; i < count; ++i) {
        Vector3 position(0.0f);
        Vector3 direction(0.0f, 0.0f, 1.0f);
        switch (Shape) {
            case ParticleShape::Point:
                break;
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                direction = rng.OnUnitSphere();
                if (Shape == ParticleShape::Hemisphere) direction.z = std::abs(direction.z);
                // The cube root spreads points evenly through the volume: a value of 0.125 gives
                // half the radius, and the ball of half the radius holds an eighth of the volume.
                position = direction * (radius * std::cbrt(rng.Value()));
                break;
            }
            case ParticleShape::Cone: {
                const Vector2 disc = rng.InsideUnitCircle();
                position = Vector3(disc * radius, 0.0f);
                // Further from the axis, further tilted: the edge of the base leaves along the cone's side.
                const Vector2 tilt = disc * std::sin(angle);
                // With a 60 degree angle, a point halfway out has a sideways part of 0.433 and z =
                // cos 30 = 0.866, about 27 degrees off the axis; a point on the edge gets the full
                // 60.
                direction = glm::normalize(Vector3(tilt, std::cos(angle * glm::length(disc))));
                break;
            }
            case ParticleShape::Box:
                position = Vector3(rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)) * ShapeBoxSize;
                break;
        }
        Particle p;
        const Vector3 velocity = direction * StartSpeed.Sample(rng);
        // The full matrix places the particle, so the object's scale widens the shape, while
        // velocity is only rotated and keeps its speed. Local particles stay in the object's frame
        // and are converted when drawn.
        p.Position = world ? Vector3(toWorld * Vector4(position, 1.0f)) : position;
        p.Velocity = world ? rotation * velocity : velocity;
        // The floor keeps Age / Lifetime in Collect from dividing by zero.
        p.Lifetime = std::max(StartLifetime.Sample(rng), 0.001f);
        p.Size = std::max(StartSize.Sample(rng), 0.0f);
        p.Rotation = glm::radians(StartRotation.Sample(rng));
        p.AngularVelocity = glm::radians(AngularVelocity.Sample(rng));
        // Equal colours draw no random number, so turning a constant into a range shifts every
        // later value of a seeded stream.
        p.Tint = StartColor.Min == StartColor.Max ? StartColor.Min
                                                  : Math::LerpUnclamped(StartColor.Min, StartColor.Max, rng.Value());
        m_Particles.push_back(p);
    }
}

// The window includes `from` but not `to`, so a burst on the boundary between two windows fires
// once, in the later one. The fraction of a particle left by the rate waits in m_RateCarry: at 10
// per second, steps of 0.04 s build up 0.4, 0.8 and 1.2, which emits one and keeps 0.2.
void ParticleSystem::EmitWindow(float from, float to) {
    const float span = to - from;
    m_RateCarry += std::max(RateOverTime, 0.0f) * span;
    // A hair of slack, so that 50 per second over fifty 0.02 s frames is 50 despite rounding.
    const int fromRate = static_cast<int>(m_RateCarry + 1e-4f);
    m_RateCarry -= static_cast<float>(fromRate);
    int count = fromRate;

    // Keeps the counts of existing bursts when the list changes length during play.
    if (m_BurstFired.size() != Bursts.size()) m_BurstFired.resize(Bursts.size(), 0);
    for (size_t b = 0; b < Bursts.size(); ++b) {
        const ParticleBurst& burst = Bursts[b];
        const bool repeats = burst.Interval >= c_MinimumInterval;
        // Zero cycles means no limit for a repeating burst; the end of the window then stops the
        // loop. One that does not repeat fires once.
        const int cycles = burst.Cycles > 0 ? burst.Cycles : (repeats ? std::numeric_limits<int>::max() : 1);
        int& fired = m_BurstFired[b];
        while (fired < cycles) {
            const float at = burst.Time + (repeats ? static_cast<float>(fired) * burst.Interval : 0.0f);
            if (at >= to) break;
            // A time already behind the window is marked as fired without emitting, so a burst
            // added late in a cycle does not catch up. With Time 0.1 and Interval 0.05, a window
            // from 0 to 0.16 fires twice and leaves 0.2 for later.
            if (at >= from) count += std::max(burst.Count, 0);
            ++fired;
        }
    }
    Spawn(count);
}

// Existing particles move before new ones are emitted, so a new particle is first drawn at its
// spawn point with age 0. Negative time counts as zero.
void ParticleSystem::Simulate(float seconds) {
    const float dt = std::max(seconds, 0.0f);

    // Age and move what is there.
    if (!m_Particles.empty()) {
        Vector3 gravity(0.0f, -c_Gravity * GravityModifier, 0.0f);
        // Local velocities are in the object's frame, so gravity is turned into it to keep pulling
        // down in the world.
        if (SimulationSpace == ParticleSimulationSpace::Local)
            gravity = glm::inverse(GetTransform().Rotation()) * gravity;
        // Drag 2 over 0.02 s keeps 0.96 of the speed. The clamp makes a long step stop a particle
        // instead of reversing it.
        const float keep = std::max(1.0f - Drag * dt, 0.0f);
        for (size_t i = 0; i < m_Particles.size();) {
            Particle& p = m_Particles[i];
            p.Age += dt;
            if (p.Age >= p.Lifetime) {
                // The last particle fills the gap, and i stays put so that it gets its own step.
                // Removal is cheap, but the order of particles is not kept.
                p = m_Particles.back();
                m_Particles.pop_back();
                continue;
            }
            p.Velocity = (p.Velocity + gravity * dt) * keep;
            p.Position += p.Velocity * dt;
            p.Rotation += p.AngularVelocity * dt;
            ++i;
        }
    }

    // Emit over the window of playback time this step covers, cycle by cycle.
    float left = dt;
    // A delay uses up step time first: 0.05 s of delay in a 0.08 s step leaves 0.03 s for
    // emission.
    if (m_Emitting && m_DelayLeft > 0.0f) {
        const float used = std::min(m_DelayLeft, left);
        m_DelayLeft -= used;
        left -= used;
    }
    const float duration = std::max(Duration, c_MinimumDuration);
    bool first = true;
    for (int cycles = 0; m_Emitting && m_DelayLeft <= 0.0f && (left > 0.0f || first); ++cycles) {
        first = false;
        if (cycles == c_MaximumCyclesPerStep) break;
        // A step can cross cycles: with a duration of 1, a cycle time of 0.9 and 0.25 s left, a
        // looping system emits over 0.9 to 1.0 and then over 0 to 0.15.
        const float end = std::min(m_CycleTime + left, duration);
        EmitWindow(m_CycleTime, end);
        left -= end - m_CycleTime;
        m_CycleTime = end;
        if (m_CycleTime < duration) break;
        if (!Looping) {
            m_Emitting = false;
            break;
        }
        m_CycleTime = 0.0f;
        // Lets the bursts fire again in the new cycle. m_RateCarry is kept, so the rate loses no
        // fraction at the seam.
        std::fill(m_BurstFired.begin(), m_BurstFired.end(), 0);
    }

    // Tested after emission, so particles spawned in this very step keep the system playing.
    if (m_Playing && !m_Emitting && m_Particles.empty()) Finish();
}

void ParticleSystem::Finish() {
    // Cleared before the action, so StopAction runs once for each playback.
    m_Playing = false;
    switch (StopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            GetObject().SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            GetWorld().Destroy(&GetObject());
            break;
    }
}

Bounds ParticleSystem::WorldBounds() const {
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    const bool world = SimulationSpace == ParticleSimulationSpace::World;
    if (m_Particles.empty()) return {GetTransform().Position(), Vector3(0.0f)};
    Vector3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
    float largest = 0.0f;
    for (const Particle& p : m_Particles) {
        const Vector3 w = world ? p.Position : Vector3(toWorld * Vector4(p.Position, 1.0f));
        min = glm::min(min, w);
        max = glm::max(max, w);
        largest = std::max(largest, p.Size);
    }
    Bounds b = Bounds::FromMinMax(min, max);
    // The box so far holds only particle centres. Size 0.5 with LengthScale 2 adds 1 to each
    // extent, to cover quads that reach past them.
    b.Extents += Vector3(largest * std::max(1.0f, LengthScale));
    return b;
}

void ParticleSystem::Collect(DrawList& list, const CameraView&) {
    if (m_Particles.empty()) return;
    const Material* material = MaterialFor(0);
    if (!material) return;
    const Matrix4& toWorld = GetTransform().LocalToWorld();
    const Quaternion rotation = GetTransform().Rotation();
    const bool world = SimulationSpace == ParticleSimulationSpace::World;

    m_Instances.resize(m_Particles.size());
    Vector3 min(std::numeric_limits<float>::max()), max(-std::numeric_limits<float>::max());
    float largest = 0.0f;
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        const Particle& p = m_Particles[i];
        // Stays below 1, because Simulate removes a particle once its age reaches its lifetime.
        const float life = p.Age / p.Lifetime;
        ParticleInstance& out = m_Instances[i];
        out.Position = world ? p.Position : Vector3(toWorld * Vector4(p.Position, 1.0f));
        out.Velocity = world ? p.Velocity : rotation * p.Velocity;
        out.Size = p.Size * (SizeOverLifetime.Empty() ? 1.0f : SizeOverLifetime.Evaluate(life));
        out.Rotation = p.Rotation;
        Color tint = p.Tint;
        // Multiplies the particle's own tint: alpha 0.8 a quarter of the way through a fade from 1
        // to 0 becomes 0.8 * 0.75 = 0.6.
        if (ColorOverLifetime) {
            const Color over = Math::LerpUnclamped(ColorOverLifetimeStart, ColorOverLifetimeEnd, life);
            tint = {tint.r * over.r, tint.g * over.g, tint.b * over.b, tint.a * over.a};
        }
        out.Tint = tint;
        min = glm::min(min, out.Position);
        max = glm::max(max, out.Position);
        largest = std::max(largest, out.Size);
    }
    DrawItem& item = list.Add();
    item.Kind = DrawKind::Particles;
    item.Instances = m_Instances.data();
    item.InstanceCount = static_cast<uint32_t>(m_Instances.size());
    item.ParticleMode = RenderMode;
    item.LengthScale = LengthScale;
    item.VelocityScale = VelocityScale;
    item.SourceMaterial = material;
    item.WorldBounds = Bounds::FromMinMax(min, max);
    item.WorldBounds.Extents += Vector3(largest * std::max(1.0f, LengthScale));
    item.SortingOrder = SortingOrder;
}

}  // namespace engine
