#pragma once
// CPU-simulated particles, drawn instanced as camera-facing quads.
//
// Playback: Play() starts emitting (restarting a system that was stopped but still has particles); while
// playing, particles come from RateOverTime (per second) and from Bursts, timed within each Duration-long
// cycle (every cycle again when Looping). Stop() stops emitting and lets live particles finish;
// StopEmittingAndClear removes them at once. IsPlaying() stays true until the last particle has died after
// the emission ended (Stop, or the end of a non-looping cycle); IsEmitting() only while it emits.
// When it finishes, StopAction can disable or destroy the object (one-off effects).
//
// Simulation runs in LateUpdate, on scaled time unless UseUnscaledTime. Each system draws from its own
// random stream, so effects never disturb the game's shared random numbers.

#include "engine/core/Curve.h"
#include "engine/core/Random.h"
#include "engine/render/DrawItem.h"
#include "engine/render/RenderComponent.h"

#include <vector>

namespace engine {

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleShape { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3, Box = 4 };
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// A value picked uniformly between Min and Max for each particle.
struct FloatRange {
    float Min = 0.0f;
    float Max = 0.0f;
    FloatRange() = default;
    FloatRange(float value) : Min(value), Max(value) {}
    FloatRange(float min, float max) : Min(min), Max(max) {}
    float Sample(Rng& rng) const { return Min == Max ? Min : rng.Range(Min, Max); }
    template <class V>
    void Visit(V& v) {
        v.Field("Min", Min);
        v.Field("Max", Max);
    }
};

struct ColorRange {
    Color Min = Color::White();
    Color Max = Color::White();
    ColorRange() = default;
    ColorRange(const Color& color) : Min(color), Max(color) {}
    ColorRange(const Color& min, const Color& max) : Min(min), Max(max) {}
    template <class V>
    void Visit(V& v) {
        v.Field("Min", Min);
        v.Field("Max", Max);
    }
};

template <class T>
struct JsonValueTraits;

// In content a range is a plain number (a constant) or {"Min": a, "Max": b}; written back the same way.
template <>
struct JsonValueTraits<FloatRange> {
    template <class Json, class Reader>
    static bool Read(const Json& json, FloatRange& value, Reader& reader) {
        if (json.is_number()) {
            float constant = 0.0f;
            if (!reader.ReadValue(json, constant)) return false;
            value = FloatRange(constant);
            return true;
        }
        return reader.ReadRecord(json, value);
    }
    template <class Writer>
    static auto Write(const FloatRange& value, Writer& writer) {
        return value.Min == value.Max ? writer.WriteValue(value.Min) : writer.WriteRecord(value);
    }
};

// A colour range is one colour ([r, g, b, a]) or {"Min": colour, "Max": colour}.
template <>
struct JsonValueTraits<ColorRange> {
    template <class Json, class Reader>
    static bool Read(const Json& json, ColorRange& value, Reader& reader) {
        if (json.is_array()) {
            Color constant;
            if (!reader.ReadValue(json, constant)) return false;
            value = ColorRange(constant);
            return true;
        }
        return reader.ReadRecord(json, value);
    }
    template <class Writer>
    static auto Write(const ColorRange& value, Writer& writer) {
        return value.Min == value.Max ? writer.WriteValue(value.Min) : writer.WriteRecord(value);
    }
};

// Count particles at Time seconds into each cycle, repeated Cycles times every Interval seconds (Cycles 0:
// repeated until the end of the cycle).
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 30;
    int Cycles = 1;
    float Interval = 0.01f;
    template <class V>
    void Visit(V& v) {
        v.Field("Time", Time);
        v.Field("Count", Count);
        v.Field("Cycles", Cycles);
        v.Field("Interval", Interval);
    }
};

class ParticleSystem : public RenderComponent {
public:
    ParticleSystem();

    // Playback.
    float Duration = 5.0f;
    bool Looping = true;
    bool PlayOnAwake = true;
    float StartDelay = 0.0f;
    bool UseUnscaledTime = false;
    ParticleStopAction StopAction = ParticleStopAction::None;
    // Emission.
    float RateOverTime = 10.0f;
    std::vector<ParticleBurst> Bursts;
    int MaxParticles = 1000;
    // Each new particle.
    FloatRange StartLifetime{5.0f};
    FloatRange StartSpeed{5.0f};
    FloatRange StartSize{1.0f};
    FloatRange StartRotation{0.0f};    // degrees
    FloatRange AngularVelocity{0.0f};  // degrees per second
    ColorRange StartColor;
    // Where they come from, in the object's frame: cones open along +z.
    ParticleShape Shape = ParticleShape::Cone;
    float ShapeRadius = 1.0f;
    float ShapeAngle = 25.0f;  // cone half-angle, degrees
    Vector3 ShapeBoxSize{1.0f};
    // Motion.
    ParticleSimulationSpace SimulationSpace = ParticleSimulationSpace::Local;
    float GravityModifier = 0.0f;  // times 9.81 downwards
    float Drag = 0.0f;             // fraction of speed lost per second
    // Over each particle's life (0 at birth, 1 at death).
    Curve SizeOverLifetime;        // without keys: 1
    bool ColorOverLifetime = false;
    Color ColorOverLifetimeStart = Color::White();
    Color ColorOverLifetimeEnd = Color::White().WithAlpha(0.0f);
    // Drawing.
    ParticleRenderMode RenderMode = ParticleRenderMode::Billboard;
    float LengthScale = 2.0f;
    float VelocityScale = 0.0f;
    // 0: a stream of its own, different for every system.
    uint32_t RandomSeed = 0;

    // With children, every particle system below this object too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Room for MaxParticles particles and their draw copies, so the first emission grows nothing: for pools
    // that make their copies ahead of play.
    void ReserveParticles();
    // Emits now, whether playing or not.
    void Emit(int count);
    // Advances by `seconds`; LateUpdate calls it with the frame time.
    void Simulate(float seconds);

    bool IsPlaying() const { return m_Playing; }
    bool IsEmitting() const { return m_Emitting; }
    bool IsAlive() const { return m_Emitting || !m_Particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }
    // Seconds into the current cycle.
    float PlaybackTime() const { return m_CycleTime; }

    // The live particles, positions in the simulation space.
    struct Particle {
        Vector3 Position{0.0f};
        Vector3 Velocity{0.0f};
        Color Tint;
        float Size = 1.0f;
        float Age = 0.0f;
        float Lifetime = 1.0f;
        float Rotation = 0.0f;         // radians
        float AngularVelocity = 0.0f;  // radians per second
    };
    const std::vector<Particle>& Particles() const { return m_Particles; }

    Bounds WorldBounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Duration", Duration);
        v.Field("Looping", Looping);
        v.Field("PlayOnAwake", PlayOnAwake);
        v.Field("StartDelay", StartDelay);
        v.Field("UseUnscaledTime", UseUnscaledTime);
        v.Field("StopAction", StopAction);
        v.Field("RateOverTime", RateOverTime);
        v.Field("Bursts", Bursts);
        v.Field("MaxParticles", MaxParticles);
        v.Field("StartLifetime", StartLifetime);
        v.Field("StartSpeed", StartSpeed);
        v.Field("StartSize", StartSize);
        v.Field("StartRotation", StartRotation);
        v.Field("AngularVelocity", AngularVelocity);
        v.Field("StartColor", StartColor);
        v.Field("Shape", Shape);
        v.Field("ShapeRadius", ShapeRadius);
        v.Field("ShapeAngle", ShapeAngle);
        v.Field("ShapeBoxSize", ShapeBoxSize);
        v.Field("SimulationSpace", SimulationSpace);
        v.Field("GravityModifier", GravityModifier);
        v.Field("Drag", Drag);
        v.Field("SizeOverLifetime", SizeOverLifetime);
        v.Field("ColorOverLifetime", ColorOverLifetime);
        v.Field("ColorOverLifetimeStart", ColorOverLifetimeStart);
        v.Field("ColorOverLifetimeEnd", ColorOverLifetimeEnd);
        v.Field("RenderMode", RenderMode);
        v.Field("LengthScale", LengthScale);
        v.Field("VelocityScale", VelocityScale);
        v.Field("RandomSeed", RandomSeed);
        v.Field("SortingOrder", SortingOrder);
        v.Field("Materials", MaterialSlots());
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    const std::shared_ptr<Material>& DefaultMaterial() const override { return Material::DefaultParticle(); }

private:
    template <class F>
    void ForEachSystem(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void EmitWindow(float from, float to);
    void Spawn(int count);
    void Finish();
    Rng& Stream();

    std::vector<Particle> m_Particles;
    std::vector<int> m_BurstFired;
    std::vector<ParticleInstance> m_Instances;
    Rng m_Rng;
    bool m_Seeded = false;
    bool m_Playing = false;
    bool m_Emitting = false;
    float m_CycleTime = 0.0f;
    float m_DelayLeft = 0.0f;
    float m_RateCarry = 0.0f;
};

}  // namespace engine
