#pragma once
// How a mesh is laid out on a device: one vertex buffer holding each channel as a block (positions,
// then normals, UVs and colours when present) and one index buffer holding the sub-meshes one after the
// other. Both devices upload through this, so what the null device records is what GL receives.
//
// Buffers only grow (by half again, at least), so a mesh rebuilt every frame at a steady or shrinking size
// reuses its storage and one growing a little each frame reallocates rarely.

#include "engine/render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct MeshLayout {
    struct Range {
        uint32_t First = 0;  // in indices
        uint32_t Count = 0;
        bool Drawable = false;  // false when it references vertices past the end
    };

    uint32_t VertexCount = 0;
    bool HasNormals = false;
    bool HasUVs = false;
    bool HasColors = false;
    size_t PositionOffset = 0;
    size_t NormalOffset = 0;
    size_t UVOffset = 0;
    size_t ColorOffset = 0;
    size_t VertexBytes = 0;
    size_t IndexBytes = 0;
    std::vector<Range> SubMeshes;

    // Fills the layout for the mesh as it is now. Returns false when something had to be left out (a
    // channel of the wrong length, a sub-mesh past the vertices); the rest is still laid out.
    bool Compute(const Mesh& mesh);
    // Compute for an upload: what is left out is logged once, until the mesh's data is whole again.
    void ComputeForUpload(const Mesh& mesh);

    static size_t Grow(size_t capacity, size_t needed) {
        if (needed <= capacity) return capacity;
        const size_t grown = capacity + capacity / 2;
        const size_t target = grown > needed ? grown : needed;
        return (target + 255) & ~size_t(255);
    }
};

}  // namespace engine
