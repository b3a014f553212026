/*
 * Turns the physics world's debug lines into one mesh that is rebuilt on every late update. Awake
 * creates the mesh and shares it with a MeshFilter, and LateUpdate refills it, so the renderer
 * needs no further changes. The vectors are members so that their storage is reused from frame to
 * frame.
 */
#include "app/PhysicsDebugView.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/dev_aids/DebugDrawing.h"

namespace app {

using engine::Vector3;

void PhysicsDebugView::Awake() {
    // The strips are built in world space, so the view's own object stands at the origin.
    GetTransform().SetPositionAndRotation(Vector3(0.0f), glm::identity<engine::Quaternion>());
    GetTransform().SetLocalScale(Vector3(1.0f));
    m_Mesh = std::make_shared<engine::Mesh>("Physics debug lines");
    GetObject().AddComponent<engine::MeshFilter>().SharedMesh = m_Mesh;
    auto& renderer = GetObject().AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(engine::Material::Create(engine::Shader::Unlit(), "Physics debug lines"));
    // The course alone outlines a few thousand edges.
    m_Lines.reserve(8192);
    m_Vertices.reserve(4 * 8192);
    m_Colors.reserve(4 * 8192);
    m_Indices.reserve(6 * 8192);
}

void PhysicsDebugView::LateUpdate() {
    engine::PhysicsWorld::Of(GetWorld()).DebugLines(m_Lines);
    DevAids::AppendDebugLines(GetWorld(), m_Lines);
    const engine::Camera* camera = engine::Camera::Main();
    // Without a main camera the strips face a fixed point instead.
    const Vector3 eye = camera ? camera->GetTransform().Position() : Vector3(0.0f, 0.0f, -10.0f);

    m_Vertices.clear();
    m_Colors.clear();
    m_Indices.clear();
    for (const engine::DebugLine& line : m_Lines) {
        const Vector3 along = line.To - line.From;
        // The cross product is perpendicular to both the line and the view towards its middle. A
        // line from (0,0,0) to (2,0,0) seen from (1,0,-10) gives (0,-20,0), length 20; scaled to a
        // HalfWidth of 0.02, the offset is (0,-0.02,0).
        const Vector3 side = glm::cross(along, (line.From + line.To) * 0.5f - eye);
        const float length = glm::length(side);
        if (length < 1e-6f) continue;  // seen end-on, or no length: nothing to draw
        const Vector3 offset = side * (HalfWidth / length);
        // Taken from the vertex count, so skipped lines leave no gap in the indices.
        const auto first = static_cast<uint32_t>(m_Vertices.size());
        m_Vertices.insert(m_Vertices.end(), {line.From - offset, line.From + offset, line.To + offset, line.To - offset});
        m_Colors.insert(m_Colors.end(), 4, line.Color);
        // Both windings, so a strip shows whichever side faces the camera.
        m_Indices.insert(m_Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3, first, first + 2,
                                           first + 1, first, first + 3, first + 2});
    }
    m_Mesh->SetVertices(m_Vertices);
    m_Mesh->SetColors(m_Colors);
    m_Mesh->SetTriangles(m_Indices, 0);
}

}  // namespace app
