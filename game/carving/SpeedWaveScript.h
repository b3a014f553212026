#pragma once
// Two wave rings turning round the chisel (or the boxing glove) at speed: they fade in and pulse in opposite
// phase when loaded, fade out when unloaded, and follow their target's x.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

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
    // `target` may be none: the wave then stays where it was put.
    void Load(engine::Transform* target);
    void UnLoad();
    // Unloads the wave and destroys it once it has faded (2 s).
    void Retire();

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
};
