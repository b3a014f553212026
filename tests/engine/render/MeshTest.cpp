/*
 * Checks mesh data in two stages: first the mesh alone, with its normals, bounds and triangle
 * checks, then its passage into a device's buffers. The upload tests use NullDevice, which keeps
 * what it was given so that positions and indices can be read back and reallocations counted. Most
 * cases start from the same small two-part mesh, change it and look at what followed. Vertices
 * have to be set before the triangles that use them, because indices are checked against the
 * vertex count.
 */
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Mesh;
using engine::NullDevice;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Two faces at a right angle sharing the edge v0-v1, one per sub-mesh, wound clockwise seen from outside:
// (0, 1, 2) faces -z with doubled area 1, (0, 3, 1) faces -x with doubled area 2.
Mesh Tent() {
    Mesh mesh("Tent");
    const std::vector<Vector3> vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 2}};
    // Vertex 2 belongs only to the first face and vertex 3 only to the second, so their normals
    // show each face alone, while 0 and 1 show the sum.
    mesh.SetVertices(vertices);
    mesh.SetSubMeshCount(2);
    EXPECT_TRUE(mesh.SetTriangles(std::vector<uint32_t>{0, 1, 2}, 0));
    EXPECT_TRUE(mesh.SetTriangles(std::vector<uint32_t>{0, 3, 1}, 1));
    return mesh;
}

TEST(MeshTest, NormalsSumAreaWeightedFaceNormalsAcrossSubMeshes) {
    Mesh mesh = Tent();
    mesh.RecalculateNormals();
    const auto& n = mesh.Normals();
    ASSERT_EQ(n.size(), 4u);
    // The shared sum is (-2, 0, -1), whose length is the square root of 5. Were the faces weighted
    // equally, x and z would come out the same.
    const float s = 1.0f / std::sqrt(5.0f);
    ExpectNear(n[0], {-2 * s, 0, -s});  // shared: (0, 0, -1) + (-2, 0, 0)
    ExpectNear(n[1], {-2 * s, 0, -s});
    ExpectNear(n[2], {0, 0, -1});
    ExpectNear(n[3], {-1, 0, 0});
}

TEST(MeshTest, UnusedVertexGetsZeroNormal) {
    Mesh mesh = Tent();
    std::vector<Vector3> vertices = mesh.Vertices();
    // Vertex 4 is in no triangle, so its sum stays zero. Dividing that by its length would give
    // NaN, which the comparison below would reject.
    vertices.push_back({5, 5, 5});
    mesh.SetVertices(vertices);
    mesh.RecalculateNormals();
    ExpectNear(mesh.Normals()[4], {0, 0, 0});
}

TEST(MeshTest, BoundsCoverEveryVertex) {
    Mesh mesh = Tent();
    mesh.RecalculateBounds();
    // The vertices span (0, 0, 0) to (1, 1, 2). Extents are half the size, which here equals the
    // centre.
    ExpectNear(mesh.GetBounds().Center, {0.5f, 0.5f, 1.0f});
    ExpectNear(mesh.GetBounds().Extents, {0.5f, 0.5f, 1.0f});

    mesh.Clear();
    mesh.RecalculateBounds();
    ExpectNear(mesh.GetBounds().Extents, {0, 0, 0});
    // Clear empties the mesh but keeps its number of sub-meshes.
    EXPECT_EQ(mesh.SubMeshCount(), 2);
}

TEST(MeshTest, RefusesBrokenTrianglesAndKeepsTheOldOnes) {
    Mesh mesh = Tent();
    engine::LogCapture log;
    // The three refusals in turn: a count that is not a multiple of three, index 4 with only
    // vertices 0 to 3, and a negative sub-mesh. Each logs one error.
    EXPECT_FALSE(mesh.SetTriangles(std::vector<uint32_t>{0, 1}, 0));
    EXPECT_FALSE(mesh.SetTriangles(std::vector<uint32_t>{0, 1, 4}, 0));
    EXPECT_FALSE(mesh.SetTriangles(std::vector<uint32_t>{0, 1, 2}, -1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_EQ(mesh.Triangles(0), (std::vector<uint32_t>{0, 1, 2}));
    // Reading a sub-mesh that doesn't exist gives an empty list, not a failure.
    EXPECT_TRUE(mesh.Triangles(7).empty());
}

TEST(MeshTest, SettingTrianglesPastTheCountAddsSubMeshes) {
    Mesh mesh = Tent();
    // The mesh has sub-meshes 0 and 1; setting number 3 also creates number 2, left empty.
    EXPECT_TRUE(mesh.SetTriangles(std::vector<uint32_t>{1, 2, 3}, 3));
    EXPECT_EQ(mesh.SubMeshCount(), 4);
    EXPECT_TRUE(mesh.Triangles(2).empty());
}

class MeshUploadTest : public ::testing::Test {
protected:
    // As a fixture member the device outlives the meshes local to a test body.
    engine::NullDevice Device;
};

TEST_F(MeshUploadTest, SubMeshIndicesSurviveReuploads) {
    Mesh mesh = Tent();
    const auto* record = Device.Upload(mesh);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Device.UploadedIndices(mesh, 0), mesh.Triangles(0));
    EXPECT_EQ(Device.UploadedIndices(mesh, 1), mesh.Triangles(1));
    // Copied as a number, since a later Upload can update the same record and the comparison would
    // then prove nothing.
    const int allocations = record->Reallocations;

    // Rebuilt at the same size, only sub-mesh 1 changed: sub-mesh 0 keeps its indices, nothing reallocates.
    std::vector<Vector3> moved = mesh.Vertices();
    for (Vector3& v : moved) v += Vector3(0, 0, 1);
    mesh.SetVertices(moved);
    mesh.SetTriangles(std::vector<uint32_t>{3, 1, 0}, 1);
    record = Device.Upload(mesh);
    EXPECT_EQ(Device.UploadedIndices(mesh, 0), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(Device.UploadedIndices(mesh, 1), (std::vector<uint32_t>{3, 1, 0}));
    EXPECT_EQ(Device.UploadedPositions(mesh), moved);
    EXPECT_EQ(record->Reallocations, allocations);

    // Sub-mesh 0 grows: sub-mesh 1 moves along in the index buffer and still reads back whole.
    mesh.SetTriangles(std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 0, 2, 3}, 0);
    record = Device.Upload(mesh);
    EXPECT_EQ(Device.UploadedIndices(mesh, 0), mesh.Triangles(0));
    EXPECT_EQ(Device.UploadedIndices(mesh, 1), (std::vector<uint32_t>{3, 1, 0}));
    // Sub-mesh 0 now holds nine indices, 0 to 8, so its neighbour begins at 9.
    EXPECT_EQ(record->Layout.SubMeshes[1].First, 9u);

    // Shrinking reuses the grown buffers.
    const int grown = record->Reallocations;
    // An empty list is valid and leaves the sub-mesh with nothing to draw.
    mesh.SetTriangles(std::vector<uint32_t>{}, 0);
    record = Device.Upload(mesh);
    EXPECT_EQ(record->Reallocations, grown);
    EXPECT_TRUE(Device.UploadedIndices(mesh, 0).empty());
    EXPECT_EQ(Device.UploadedIndices(mesh, 1), (std::vector<uint32_t>{3, 1, 0}));
}

TEST_F(MeshUploadTest, MeshGrowingIntoItsRoomKeepsItsFirstBuffers) {
    // A mesh with room for 400 vertices, rebuilt a strip quad longer each frame.
    Mesh mesh("Strip");
    // Filling and clearing before any upload leaves the mesh with room but no content. The first
    // upload below has only 4 vertices, so the device must size its buffers by that room. The
    // strip ends at 2 + 2 * 199 = 400 vertices and 6 * 199 = 1194 indices, just inside it.
    mesh.SetVertices(std::vector<Vector3>(400, Vector3(0.0f)));
    mesh.SetTriangles(std::vector<uint32_t>(1200, 0u), 0);
    mesh.Clear();
    std::vector<Vector3> vertices = {{0, 0, 0}, {0, 1, 0}};
    std::vector<uint32_t> indices;
    const NullDevice::MeshRecord* record = nullptr;
    for (uint32_t quad = 0; quad < 199; ++quad) {
        const auto x = static_cast<float>(quad + 1);
        vertices.push_back({x, 0, 0});
        vertices.push_back({x, 1, 0});
        // Index of the lower vertex on the quad's left edge, which it shares with the quad before.
        // The last quad has a = 396 and reaches vertex 399.
        const uint32_t a = 2 * quad;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
        mesh.SetVertices(vertices);
        mesh.SetTriangles(indices, 0);
        record = Device.Upload(mesh);
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Reallocations, 2);  // the vertex and the index buffer, once each
    EXPECT_EQ(Device.UploadedPositions(mesh), vertices);
    EXPECT_EQ(Device.UploadedIndices(mesh, 0), indices);
}

TEST_F(MeshUploadTest, UnchangedMeshIsNotUploadedAgain) {
    Mesh mesh = Tent();
    Device.Upload(mesh);
    Device.Upload(mesh);
    EXPECT_EQ(Device.Record(mesh)->Uploads, 1);
}

TEST_F(MeshUploadTest, MismatchedChannelsAndStaleSubMeshesAreLeftOutWithOneError) {
    Mesh mesh = Tent();
    // Three UVs for four vertices: the channel is left out, but the mesh is still uploaded.
    mesh.SetUVs(std::vector<engine::Vector2>(3));  // one short
    engine::LogCapture log;
    const auto* record = Device.Upload(mesh);
    EXPECT_FALSE(record->Layout.HasUVs);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

    // Vertices shrink under sub-mesh 1: it is not drawn, sub-mesh 0 still is; the error is not repeated.
    mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    record = Device.Upload(mesh);
    EXPECT_TRUE(record->Layout.SubMeshes[0].Drawable);
    // Its triangle (0, 3, 1) names vertex 3, and only 0 to 2 remain. Drawing it would read past
    // the vertex buffer.
    EXPECT_FALSE(record->Layout.SubMeshes[1].Drawable);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(MeshUploadTest, DestroyedMeshFreesItsRecord) {
    {
        Mesh mesh = Tent();
        Device.Upload(mesh);
        EXPECT_EQ(Device.LiveMeshes(), 1u);
    }
    // The mesh's destructor alone releases the record; the test makes no call to the device for
    // it.
    EXPECT_EQ(Device.LiveMeshes(), 0u);
}

}  // namespace
