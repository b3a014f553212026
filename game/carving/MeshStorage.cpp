#include "game/carving/MeshStorage.h"

#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <span>
#include <vector>

void ReserveMeshStorage(engine::Mesh& mesh, size_t vertices, size_t indices0, size_t indices1) {
    // Filling the arrays once is the only way to size them; Clear keeps their capacity.
    vertices = std::max<size_t>(vertices, 1);
    indices0 -= indices0 % 3;
    indices1 -= indices1 % 3;
    const std::vector<engine::Vector3> points(vertices, engine::Vector3(0.0f));
    const std::vector<engine::Vector2> uvs(vertices, engine::Vector2(0.0f));
    const std::vector<uint32_t> indices(std::max(indices0, indices1), 0u);
    mesh.SetSubMeshCount(2);
    mesh.SetVertices(points);
    mesh.SetNormals(points);
    mesh.SetUVs(uvs);
    mesh.SetTriangles(std::span(indices).first(indices0), 0, false);
    mesh.SetTriangles(std::span(indices).first(indices1), 1, false);
    if (engine::RenderDevice* device = engine::RenderDevice::Active()) {
        // The device sizes its copy to the room the mesh has in the channels and sub-meshes it holds: with one
        // degenerate triangle in each it takes all that room now, for the cost of copying that triangle, and
        // does not grow in the first frames the mesh is drawn.
        const uint32_t triangle[] = {0, 0, 0};
        mesh.SetVertices(std::span(points).first(1));
        mesh.SetNormals(std::span(points).first(1));
        mesh.SetUVs(std::span(uvs).first(1));
        if (indices0 > 0) mesh.SetTriangles(triangle, 0, false);
        if (indices1 > 0) mesh.SetTriangles(triangle, 1, false);
        device->PrepareMesh(mesh);
    }
    mesh.Clear();
}
