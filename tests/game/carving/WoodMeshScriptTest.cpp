// The procedural wood pieces: every face looks out of the wood.

#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/carving/WoodMeshScript.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>

namespace {

using engine::Vector3;

class WoodMeshTest : public testing_support::WorldTest {
protected:
    // Shape and Lenght are set inside the build bracket and the mesh is read after EndBuild. The
    // result is a reference into the world's wood object, so it must not outlive the test's world.
    const engine::Mesh& Build(WoodShape shape, float lenght) {
        World.BeginBuild();
        engine::Object& o = World.CreateObject("Wood");
        o.AddComponent<engine::MeshFilter>();
        WoodMeshScript& wood = o.AddComponent<WoodMeshScript>();
        wood.Shape = shape;
        wood.Lenght = lenght;
        World.EndBuild();
        EXPECT_EQ(o.GetComponent<engine::MeshFilter>()->SharedMesh, wood.GetMesh());
        return *wood.GetMesh();
    }

    // Every non-degenerate triangle of the sub-mesh faces along `outward(centroid)`.
    static void ExpectFacing(const engine::Mesh& mesh, int subMesh, const std::function<Vector3(Vector3)>& outward) {
        const auto& t = mesh.Triangles(subMesh);
        const auto& v = mesh.Vertices();
        // An empty sub-mesh would otherwise pass, as the loop would have nothing to check.
        ASSERT_FALSE(t.empty()) << "sub-mesh " << subMesh;
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
            // The winding order decides the sign of this normal: swapping two corners flips it and
            // fails the check.
            const Vector3 n = glm::cross(b - a, c - a);
            // A triangle without area has no direction, and normalizing its zero normal would
            // divide by zero.
            if (glm::length(n) < 1e-7f) continue;
            // A dot product above 0.5 allows up to 60 degrees between the facet and the ideal
            // direction, enough for flat facets on a round surface.
            EXPECT_GT(glm::dot(glm::normalize(n), outward((a + b + c) / 3.0f)), 0.5f)
                << "sub-mesh " << subMesh << " triangle " << i / 3;
        }
    }
};

TEST_F(WoodMeshTest, LogFacesOutOfTheWoodAndIntoTheSlot) {
    const engine::Mesh& log = Build(WoodShape::LOG, 12.0f);
    ASSERT_EQ(log.SubMeshCount(), 3);
    // Bark points away from an axis at y = -0.6: a centroid at (0.6, -0.6) must face (1, 0, 0).
    ExpectFacing(log, 0, [](Vector3 p) { return glm::normalize(Vector3(p.x, p.y + 0.6f, 0.0f)); });  // bark
    // The wall on the right faces left and the one on the left faces right, both into the slot.
    ExpectFacing(log, 1, [](Vector3 p) { return Vector3(p.x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f); });  // walls
    ExpectFacing(log, 2, [](Vector3) { return Vector3(0.0f, 1.0f, 0.0f); });                         // ledges
    EXPECT_NEAR(log.GetBounds().Max().z - log.GetBounds().Min().z, 12.0f, 1e-4f);
}

TEST_F(WoodMeshTest, CapFacesBothWaysAlongTheCourse) {
    const engine::Mesh& cap = Build(WoodShape::CAP, 0.1f);
    ExpectFacing(cap, 0, [](Vector3 p) {
        // Centroids at height 0 belong to the flat top and face up; the rest face away from the
        // same axis as the log's bark.
        return p.y > -1e-4f ? Vector3(0, 1, 0) : glm::normalize(Vector3(p.x, p.y + 0.6f, 0.0f));
    });
    ExpectFacing(cap, 1, [](Vector3 p) { return Vector3(0.0f, 0.0f, p.z > 0.0f ? 1.0f : -1.0f); });
}

TEST_F(WoodMeshTest, BranchFacesOutwardAndUpAtItsTip) {
    const engine::Mesh& branch = Build(WoodShape::BRANCH, 1.2f);
    ExpectFacing(branch, 0, [](Vector3 p) {
        // The tip is recognised by its height, the branch's length of 1.2 less a small tolerance;
        // lower faces point away from the y axis.
        return p.y > 1.2f - 1e-4f ? Vector3(0, 1, 0) : glm::normalize(Vector3(p.x, 0.0f, p.z));
    });
}

}  // namespace
