#include "app/sample/BoxMesh.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <array>
#include <utility>
#include <vector>

namespace app {

std::shared_ptr<engine::Mesh> BoxMesh::Build(const engine::Vector3& size) {
    using engine::Vector2;
    using engine::Vector3;
    // Each face as its outward normal and an up direction in its plane; right = cross(normal, up) makes the
    // corners below go round clockwise seen from outside in the left-handed frame.
    static constexpr std::array<std::pair<Vector3, Vector3>, 6> c_Faces = {{
        {{0, 0, -1}, {0, 1, 0}},
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}},
    }};
    static constexpr std::array<Vector2, 4> c_Corners = {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
    static constexpr std::array<uint32_t, 6> c_Quad = {0, 1, 2, 0, 2, 3};

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;
    const Vector3 half = 0.5f * size;
    for (const auto& [normal, up] : c_Faces) {
        const Vector3 right = glm::cross(normal, up);
        const auto base = static_cast<uint32_t>(positions.size());
        for (const Vector2& corner : c_Corners) {
            positions.push_back(half * (normal + right * corner.x + up * corner.y));
            normals.push_back(normal);
            uvs.push_back(0.5f * (corner + Vector2(1.0f)));
        }
        for (uint32_t k : c_Quad) indices.push_back(base + k);
    }

    auto mesh = std::make_shared<engine::Mesh>("Box");
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(indices, 0);
    return mesh;
}

void BoxMesh::SetColor(const engine::Color& color) {
    Color = color;
    if (m_Material) m_Material->SetColor(color);
}

void BoxMesh::Awake() {
    GetObject().GetOrAddComponent<engine::MeshFilter>().SharedMesh = Build(Size);
    // Its own material even when cloned with the renderer, so recolouring one box leaves the others alone.
    m_Material = engine::Material::Create(engine::Shader::Lit(), GetObject().Name());
    m_Material->SetColor(Color);
    GetObject().GetOrAddComponent<engine::MeshRenderer>().SetSharedMaterial(m_Material);
}

}  // namespace app
