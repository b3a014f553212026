#include "app/sample/BoxMesh.h"
#include "app/sample/SampleComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"

#include "tests/support/TestWorld.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

using engine::Vector3;

TEST(BoxMeshTest, FacesWindClockwiseFromOutsideWithTheirOwnNormals) {
    const Vector3 size(2.0f, 1.0f, 0.5f);
    const auto mesh = app::BoxMesh::Build(size);
    ASSERT_EQ(mesh->VertexCount(), 24u);
    const auto& triangles = mesh->Triangles(0);
    ASSERT_EQ(triangles.size(), 36u);
    EXPECT_EQ(mesh->GetBounds().Min(), -0.5f * size);
    EXPECT_EQ(mesh->GetBounds().Max(), 0.5f * size);

    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const Vector3 a = v[triangles[i]], b = v[triangles[i + 1]], c = v[triangles[i + 2]];
        // Clockwise seen from outside in the left-handed frame: cross(b - a, c - a) points out of the box,
        // along the normal every corner of the face carries.
        const Vector3 face = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(glm::dot(face, n[triangles[i + k]]), 1.0f, 1e-5f) << "triangle " << i / 3;
    }
}

class BoxMeshObjectTest : public testing_support::WorldTest {
protected:
    BoxMeshObjectTest() {
        engine::RegisterRenderComponents();
        app::RegisterSampleComponents();
    }
};

TEST_F(BoxMeshObjectTest, EachBoxAndEachCopyRecoloursOnlyItself) {
    engine::Object& object = World.CreateObject("Box");
    auto& box = object.AddComponent<app::BoxMesh>();
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->DrawnMesh(), nullptr);
    EXPECT_EQ(renderer->DrawnMesh()->VertexCount(), 24u);

    engine::Object* copy = engine::Instantiate(object);
    ASSERT_NE(copy, nullptr);
    Step();
    const auto copyMaterial = copy->GetComponent<engine::MeshRenderer>()->GetSharedMaterial();
    ASSERT_NE(copyMaterial, renderer->GetSharedMaterial());

    box.SetColor(engine::Color(1, 0, 0));
    EXPECT_EQ(renderer->GetSharedMaterial()->GetColor(), engine::Color(1, 0, 0));
    EXPECT_EQ(copyMaterial->GetColor(), engine::Color(0.8f, 0.8f, 0.8f));
}

}  // namespace
