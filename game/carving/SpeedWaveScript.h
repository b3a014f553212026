#pragma once
// Two wave rings turning round the chisel (or the boxing glove) at speed: they fade in and pulse in opposite
// phase when loaded, fade out when unloaded, and follow their target's x. SpeedWaves keeps copies made before
// play, so a fever or a glove's run makes none.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"

#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
class Template;
class ParticleSystem;
class Transform;
}  // namespace engine

class SpeedWaveScript : public engine::Component {
public:
    engine::Handle<engine::ParticleSystem> Particles;
    engine::Handle<engine::MeshRenderer> Wave1;
    engine::Handle<engine::MeshRenderer> Wave2;
    // Degrees per second about each ring's own up axis.
    float Wave1Speed = 360.0f;
    float Wave2Speed = -240.0f;
    // The alpha the rings fade to.
    float Transparency = 0.6f;
    engine::Handle<engine::Object> _target;

    // A copy of `source` under `parent`, loaded on `target`; none (with a warning) when the copy has no wave.
    static SpeedWaveScript* Create(const std::shared_ptr<engine::Template>& source, engine::Transform& parent,
                                   engine::Transform* target);
    // A copy of `source` under `parent`, not loaded; none (with a warning) when the copy has no wave.
    static SpeedWaveScript* Make(const std::shared_ptr<engine::Template>& source, engine::Transform& parent);
    // `target` may be none: the wave then stays where it was put.
    void Load(engine::Transform* target);
    void UnLoad();
    // Unloads the wave and, once it has faded (2 s), destroys it, or puts it to rest if it is a kept one.
    void Retire();
    // A kept copy is put to rest rather than destroyed; Reuse starts it again as a new copy would.
    void Keep();
    bool IsResting() const;
    void Reuse(engine::Transform* target);

    template <class V>
    void Visit(V& v) {
        v.Field("Particles", Particles);
        v.Field("Wave1", Wave1);
        v.Field("Wave2", Wave2);
        v.Field("Wave1Speed", Wave1Speed);
        v.Field("Wave2Speed", Wave2Speed);
        v.Field("Transparency", Transparency);
    }

protected:
    void Update() override;

private:
    struct RingStart {
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector3 Scale{1.0f};
        engine::Color Colour;
        engine::Color Tint;
    };
    bool m_Kept = false;
    double m_RestAt = -1.0;
    engine::Vector3 m_StartPosition{0.0f};
    RingStart m_Rings[2];
};

// Speed waves kept under a parent: one running and one fading where the last run left it.
class SpeedWaves {
public:
    static constexpr int c_Kept = 2;

    // Makes the kept copies of `source` under `parent`, at rest; none (with a warning) without a wave.
    void Prepare(const std::shared_ptr<engine::Template>& source, engine::Transform& parent);
    // A resting copy started on `target`, or, when all are busy (or none could be kept), a new copy.
    SpeedWaveScript* Take(const std::shared_ptr<engine::Template>& source, engine::Transform& parent,
                          engine::Transform* target);

private:
    std::vector<engine::Handle<SpeedWaveScript>> m_Kept;
};
