#pragma once
// Room in a mesh's arrays for a mesh rebuilt every frame, so that growing it up to that size allocates nothing.

#include <cstddef>

namespace engine {
class Mesh;
}

// Grows the mesh's vertex, normal and UV arrays to `vertices` and its first two sub-meshes to `indices0` and
// `indices1` (rounded down to whole triangles), then empties the mesh, keeping that room and two sub-meshes.
// With a render device active, the device's copy of the mesh gets the same room.
void ReserveMeshStorage(engine::Mesh& mesh, size_t vertices, size_t indices0, size_t indices1);
