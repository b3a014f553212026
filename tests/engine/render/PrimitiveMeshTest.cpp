#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderComponents.h"

#include "tests/support/TestWorld.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using engine::PrimitiveMesh;
using engine::PrimitiveShape;
using engine::Vector3;

// Every shape is convex and centred, so each triangle wound clockwise from outside has cross(b - a, c - a)
// pointing away from the centre, and its corners' normals lean the same way.
TEST(PrimitiveMeshTest, EveryShapeWindsClockwiseFromOutsideAndFillsItsSize) {
    const Vector3 size(2.0f, 1.0f, 0.5f);
    for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Cylinder, PrimitiveShape::Sphere}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const std::shared_ptr<engine::Mesh> mesh = PrimitiveMesh::Shared(shape, size, 12);
        ASSERT_NE(mesh, nullptr);
        const auto& triangles = mesh->Triangles(0);
        ASSERT_FALSE(triangles.empty());
        ASSERT_EQ(mesh->Normals().size(), mesh->VertexCount());
        ASSERT_EQ(mesh->UVs().size(), mesh->VertexCount());
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->GetBounds().Min()[axis], -0.5f * size[axis], 1e-5f);
            EXPECT_NEAR(mesh->GetBounds().Max()[axis], 0.5f * size[axis], 1e-5f);
        }
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        for (size_t i = 0; i < triangles.size(); i += 3) {
            const Vector3 a = v[triangles[i]], b = v[triangles[i + 1]], c = v[triangles[i + 2]];
            const Vector3 face = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << i / 3 << " has no area";
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3;
            for (size_t k = 0; k < 3; ++k)
                EXPECT_GT(glm::dot(glm::normalize(face), n[triangles[i + k]]), 0.0f) << "triangle " << i / 3;
        }
    }
    // The box's faces are flat: every corner carries its face's normal.
    const auto box = PrimitiveMesh::BuildBox(size);
    EXPECT_EQ(box->VertexCount(), 24u);
    EXPECT_EQ(box->Triangles(0).size(), 36u);
}

TEST(PrimitiveMeshTest, TooFewSegmentsAreRaisedToThree) {
    const auto cylinder = PrimitiveMesh::BuildCylinder(Vector3(1.0f), 0);
    // Three side quads and two caps of three triangles.
    EXPECT_EQ(cylinder->Triangles(0).size(), (3u * 2u + 2u * 3u) * 3u);
}

TEST(PrimitiveMeshTest, ATopSubMeshHoldsExactlyTheUpwardFaces) {
    for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Cylinder}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const auto whole = PrimitiveMesh::Shared(shape, Vector3(1.0f, 0.2f, 1.0f), 8);
        const auto split = PrimitiveMesh::Shared(shape, Vector3(1.0f, 0.2f, 1.0f), 8, Vector3(0.0f), true);
        ASSERT_NE(whole, split);
        ASSERT_EQ(split->SubMeshCount(), 2);
        EXPECT_EQ(split->Triangles(0).size() + split->Triangles(1).size(), whole->Triangles(0).size());
        ASSERT_FALSE(split->Triangles(1).empty());
        for (uint32_t k : split->Triangles(1)) EXPECT_EQ(split->Normals()[k], Vector3(0.0f, 1.0f, 0.0f));
        for (uint32_t k : split->Triangles(0)) EXPECT_LT(split->Normals()[k].y, 0.99f);

        // Both ends (a log's end grain): sub-mesh 1 holds the upward and the downward faces, the sides stay.
        const auto ends = PrimitiveMesh::Shared(shape, Vector3(1.0f, 0.2f, 1.0f), 8, Vector3(0.0f), true, true);
        ASSERT_EQ(ends->SubMeshCount(), 2);
        EXPECT_EQ(ends->Triangles(1).size(), 2 * split->Triangles(1).size());
        for (uint32_t k : ends->Triangles(1)) EXPECT_EQ(std::abs(ends->Normals()[k].y), 1.0f);
        for (uint32_t k : ends->Triangles(0)) EXPECT_LT(std::abs(ends->Normals()[k].y), 0.99f);
    }
    // A sphere has no top face: it stays whole.
    EXPECT_EQ(PrimitiveMesh::Shared(PrimitiveShape::Sphere, Vector3(1.0f), 8, Vector3(0.0f), true)->SubMeshCount(), 1);
}

// A ring is not convex: each triangle faces away from the tube's own centre line, and an open arc leaves its gap
// empty and thins to points at its ends.
TEST(PrimitiveMeshTest, ARingWindsOutwardsFromItsTubeAndAnArcLeavesItsGap) {
    const Vector3 size(3.0f, 0.2f, 2.0f);
    for (float arc : {360.0f, 270.0f}) {
        SCOPED_TRACE(arc);
        const auto ring = PrimitiveMesh::Shared(PrimitiveShape::Torus, size, 24, Vector3(0.0f), false, false, arc);
        ASSERT_NE(ring, nullptr);
        const auto& v = ring->Vertices();
        const auto& n = ring->Normals();
        const auto& triangles = ring->Triangles(0);
        ASSERT_FALSE(triangles.empty());
        for (size_t i = 0; i < triangles.size(); i += 3) {
            const Vector3 a = v[triangles[i]], b = v[triangles[i + 1]], c = v[triangles[i + 2]];
            const Vector3 face = glm::cross(b - a, c - a);
            const Vector3 mid = (a + b + c) / 3.0f;
            const float angle = std::atan2(mid.z, mid.x);
            const Vector3 axis(std::cos(angle) * 1.4f, 0.0f, std::sin(angle) * 0.9f);
            // The open arc's tips are thinner than a hair: their faces are too small to tell.
            const bool tip = arc < 360.0f && (ring->UVs()[triangles[i]].x == 0.0f || ring->UVs()[triangles[i]].x == 1.0f);
            if (tip) continue;
            EXPECT_GT(glm::dot(face, mid - axis), 0.0f) << "triangle " << i / 3;
            EXPECT_GT(glm::dot(face, n[triangles[i]]), 0.0f) << "triangle " << i / 3;
        }
        if (arc == 360.0f) {
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(ring->GetBounds().Min()[axis], -0.5f * size[axis], 1e-4f);
                EXPECT_NEAR(ring->GetBounds().Max()[axis], 0.5f * size[axis], 1e-4f);
            }
        } else {
            for (const Vector3& p : v) EXPECT_FALSE(p.x > 0.05f && p.z < -0.05f) << p.x << ", " << p.z;
            EXPECT_LT(glm::length(v.front() - Vector3(1.4f, 0.0f, 0.0f)), 0.01f);  // the tip is a point
        }
    }
    // A ring's shape is not a sphere's: a bad arc is clamped, not refused.
    EXPECT_NE(PrimitiveMesh::Shared(PrimitiveShape::Torus, size, 24, Vector3(0.0f), false, false, -5.0f), nullptr);
}

class PrimitiveMeshObjectTest : public testing_support::WorldTest {
protected:
    PrimitiveMeshObjectTest() { engine::RegisterRenderComponents(); }
};

TEST_F(PrimitiveMeshObjectTest, InstancesOfATemplateShareOneMeshTheRendererDraws) {
    auto brick = engine::Template::Parse(nlohmann::json::parse(R"({"name": "Brick", "components": [
        {"type": "PrimitiveMesh", "Shape": 1, "Size": [0.5, 0.25, 0.5], "Segments": 8},
        {"type": "MeshRenderer"}]})"),
                                         "Templates/Brick.json");
    ASSERT_NE(brick, nullptr);
    engine::Object* first = engine::Instantiate(brick);
    engine::Object* second = engine::Instantiate(brick);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const engine::Mesh* drawn = first->GetComponent<engine::MeshRenderer>()->DrawnMesh();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Name(), "Cylinder");
    EXPECT_EQ(second->GetComponent<engine::MeshRenderer>()->DrawnMesh(), drawn);
    // Another size is another mesh.
    auto& other = World.CreateObject("Other").AddComponent<PrimitiveMesh>();
    EXPECT_NE(other.GetObject().GetComponent<engine::MeshFilter>()->SharedMesh.get(), drawn);
}

TEST(PrimitiveMeshTest, AMovedCentreIsItsOwnMeshStandingOnTheOrigin) {
    const auto centred = PrimitiveMesh::Shared(PrimitiveShape::Cylinder, Vector3(1.0f), 8);
    const auto standing = PrimitiveMesh::Shared(PrimitiveShape::Cylinder, Vector3(1.0f), 8, {0.0f, 0.5f, 0.0f});
    EXPECT_NE(centred, standing);
    EXPECT_NEAR(standing->GetBounds().Min().y, 0.0f, 1e-6f);
    EXPECT_NEAR(standing->GetBounds().Max().y, 1.0f, 1e-6f);
    EXPECT_NEAR(centred->GetBounds().Min().y, -0.5f, 1e-6f);  // the shared centred mesh is untouched
}

}  // namespace
