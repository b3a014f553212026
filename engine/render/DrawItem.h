#pragma once
// One thing to draw for one camera, as renderers hand them to the renderer: a sub-mesh with a material, or a
// batch of particle instances. The renderer culls, sorts and passes them to the device.

#include "engine/core/Types.h"
#include "engine/render/Bounds.h"

#include <cstdint>

namespace engine {

class Mesh;
class Material;
class Texture;

enum class DrawKind { Mesh, Particles };
enum class ParticleRenderMode { Billboard = 0, Stretched = 1 };

// Per particle, in world space. Laid out as the GL device's instance buffer.
struct ParticleInstance {
    Vector3 Position{0.0f};
    float Size = 1.0f;
    Color Tint;
    Vector3 Velocity{0.0f};
    float Rotation = 0.0f;  // radians, about the view axis
};

struct DrawItem {
    DrawKind Kind = DrawKind::Mesh;
    const engine::Mesh* SourceMesh = nullptr;
    int SubMesh = 0;
    const ParticleInstance* Instances = nullptr;
    uint32_t InstanceCount = 0;
    ParticleRenderMode ParticleMode = ParticleRenderMode::Billboard;
    float LengthScale = 1.0f;    // stretched particles: length per size
    float VelocityScale = 0.0f;  // stretched particles: extra length per unit of speed
    const engine::Material* SourceMaterial = nullptr;
    // Replaces the material's main texture (sprites, glyph pages); null keeps it.
    const engine::Texture* TextureOverride = nullptr;
    Matrix4 Model{1.0f};
    Bounds WorldBounds;
    // Draw order within a queue: lower first (sprites and text); then distance.
    int SortingOrder = 0;

    // Filled by the renderer.
    int Queue = 0;
    float Depth = 0.0f;
    uint32_t Sequence = 0;
};

}  // namespace engine
