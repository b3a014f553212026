#include "game/carving/MeshStorage.h"

#include "engine/render/Mesh.h"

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
    mesh.Clear();
}
