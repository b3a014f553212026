// The ribbon mesh of a shaving: its vertex layout, growth, windings and running length.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/SpiralMesh.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace {

using engine::Vector3;

class SpiralMeshTest : public testing_support::WorldTest {
protected:
    SpiralMesh& MakeRibbon(bool withMesh = true) {
        engine::Object& o = World.CreateObject("Spiral");
        if (withMesh) {
            o.AddComponent<engine::MeshFilter>();
            o.AddComponent<engine::MeshRenderer>();
        }
        return o.AddComponent<SpiralMesh>();
    }

    static Vector3 FaceNormal(const engine::Mesh& mesh, int subMesh, size_t triangle) {
        const auto& t = mesh.Triangles(subMesh);
        const auto& v = mesh.Vertices();
        const Vector3 a = v[t[3 * triangle]], b = v[t[3 * triangle + 1]], c = v[t[3 * triangle + 2]];
        return glm::normalize(glm::cross(b - a, c - a));
    }
};

TEST_F(SpiralMeshTest, FirstCrossSectionIsAClosedBoxWithoutRingQuads) {
    SpiralMesh& ribbon = MakeRibbon();
    ribbon.AddSection(0.0f, 1.0f, 1.0f, 0.2f);
    const engine::Mesh& mesh = *ribbon.GetMesh();
    EXPECT_EQ(mesh.Name(), "Spiral");
    ASSERT_EQ(mesh.VertexCount(), 16u);
    EXPECT_EQ(mesh.Triangles(0).size(), 12u);  // the two caps
    EXPECT_TRUE(mesh.Triangles(1).empty());
    // Angle 0 sits straight below the curl axis: outer-left at (−w/2, −(R + t/2), 0).
    EXPECT_NEAR(mesh.Vertices()[0].x, -0.5f, 1e-6f);
    EXPECT_NEAR(mesh.Vertices()[0].y, -1.1f, 1e-6f);
    EXPECT_NEAR(mesh.Vertices()[0].z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ribbon.GetTotalLenght(), 0.0f);
}

TEST_F(SpiralMeshTest, EachFurtherCrossSectionAddsEightVertices) {
    SpiralMesh& ribbon = MakeRibbon();
    for (int i = 0; i < 5; ++i) {
        ribbon.AddSection(10.0f * static_cast<float>(i), 1.0f, 1.0f, 0.2f);
        EXPECT_EQ(ribbon.GetMesh()->VertexCount(), 16u + 8u * static_cast<size_t>(i));
    }
    // Per ring step: three edges (outer, sides) in sub-mesh 0, the inner edge in sub-mesh 1.
    EXPECT_EQ(ribbon.GetMesh()->Triangles(0).size(), 12u + 4u * 18u);
    EXPECT_EQ(ribbon.GetMesh()->Triangles(1).size(), 4u * 6u);
    // The mid-line runs along the arc: four chords of 10° at radius 1.
    const float chord = 2.0f * std::sin(5.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(ribbon.GetTotalLenght(), 4.0f * chord, 1e-4f);
    EXPECT_NEAR(ribbon.Sections.back().Lenght, ribbon.GetTotalLenght(), 1e-6f);
    EXPECT_FLOAT_EQ(ribbon.Sections.back().Angle, 40.0f - 90.0f);
}

TEST_F(SpiralMeshTest, FacesPointOutOfTheRibbon) {
    SpiralMesh& ribbon = MakeRibbon();
    ribbon.AddSection(0.0f, 1.0f, 1.0f, 0.2f);
    ribbon.AddSection(10.0f, 1.0f, 1.0f, 0.2f);
    const engine::Mesh& mesh = *ribbon.GetMesh();
    // Sub-mesh 0 in order: start cap, outer edge, right side, left side, end cap. Mid-angle of the step: 5°,
    // shifted to −85°, where the radial direction is (0, sin, cos).
    const float a = -85.0f * 3.14159265f / 180.0f;
    const Vector3 radial{0.0f, std::sin(a), std::cos(a)};
    const float a0 = -90.0f * 3.14159265f / 180.0f, a1 = -80.0f * 3.14159265f / 180.0f;
    // The ribbon grows along (0, cos a, −sin a).
    const Vector3 backward{0.0f, -std::cos(a0), std::sin(a0)};
    const Vector3 forward{0.0f, std::cos(a1), -std::sin(a1)};
    const Vector3 expected[] = {backward, backward, radial, radial, {1, 0, 0}, {1, 0, 0},
                                {-1, 0, 0}, {-1, 0, 0}, forward, forward};
    ASSERT_EQ(mesh.Triangles(0).size() / 3, 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_GT(glm::dot(FaceNormal(mesh, 0, i), expected[i]), 0.99f) << "triangle " << i;
    // The inner face looks toward the curl axis.
    for (size_t i = 0; i < 2; ++i) EXPECT_GT(glm::dot(FaceNormal(mesh, 1, i), -radial), 0.99f);
}

TEST_F(SpiralMeshTest, OuterAndInnerEdgesCarryTheRunningLength) {
    SpiralMesh& ribbon = MakeRibbon();
    ribbon.AddSection(0.0f, 1.0f, 1.0f, 0.2f);
    ribbon.AddSection(30.0f, 1.0f, 1.0f, 0.2f);
    const auto& uvs = ribbon.GetMesh()->UVs();
    const float length = ribbon.Sections[1].Lenght;
    for (size_t i : {12u, 13u, 16u, 17u}) EXPECT_FLOAT_EQ(uvs[i].y, length) << i;
    EXPECT_FLOAT_EQ(uvs[12].x, 0.0f);
    EXPECT_FLOAT_EQ(uvs[13].x, 1.0f);
    EXPECT_FLOAT_EQ(uvs[14].y, 0.0f);  // the right side has no texture run
}

TEST_F(SpiralMeshTest, MissingMeshComponentsAreReported) {
    engine::LogCapture capture;
    SpiralMesh& ribbon = MakeRibbon(false);
    ribbon.AddSection(0.0f, 1.0f, 1.0f, 0.2f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "You need to associate all Mesh Components in order to draw the spiral"));
    EXPECT_EQ(ribbon.GetMesh(), nullptr);
    EXPECT_EQ(ribbon.Vertices.size(), 16u);  // the ribbon itself still grows
}

}  // namespace
