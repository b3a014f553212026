// The trench mesh: the block, the groove a sequence of dig points cuts into it, and its clamps.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/DugWaveScript.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using engine::Vector3;

class DugWaveTest : public testing_support::WorldTest {
protected:
    DugWaveScript& MakeTrench(float width = 1.0f, float depth = 1.5f, float length = 24.0f, bool withMesh = true) {
        World.BeginBuild();
        engine::Object& o = World.CreateObject("DugWave");
        if (withMesh) {
            o.AddComponent<engine::MeshFilter>();
            o.AddComponent<engine::MeshRenderer>();
        }
        DugWaveScript& wave = o.AddComponent<DugWaveScript>();
        World.EndBuild();
        wave.Width = width;
        wave.DepthMax = depth;
        wave.LenghtMax = length;
        wave.Init();
        return wave;
    }

    static Vector3 FaceNormal(const engine::Mesh& mesh, int subMesh, size_t triangle) {
        const auto& t = mesh.Triangles(subMesh);
        const auto& v = mesh.Vertices();
        const Vector3 a = v[t[3 * triangle]], b = v[t[3 * triangle + 1]], c = v[t[3 * triangle + 2]];
        return glm::cross(b - a, c - a);
    }
};

TEST_F(DugWaveTest, UndugBlockHasTwoFacesAndAFlatTop) {
    DugWaveScript& wave = MakeTrench();
    const engine::Mesh& mesh = *wave.GetMesh();
    EXPECT_EQ(mesh.Name(), "Wave");
    ASSERT_EQ(mesh.VertexCount(), 12u);
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_TRUE(mesh.Triangles(0).empty());       // nothing dug
    ASSERT_EQ(mesh.Triangles(1).size(), 18u);     // two faces and the top, two triangles each
    EXPECT_EQ(wave.GetComponent<engine::MeshFilter>()->SharedMesh, wave.GetMesh());

    // Clockwise windings: the start face looks back (−z), the far face forward, the top up.
    const Vector3 expected[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_GT(glm::dot(glm::normalize(FaceNormal(mesh, 1, i)), expected[i]), 0.999f) << "triangle " << i;
    EXPECT_NEAR(mesh.UVs()[8].y, 0.0f, 1e-6f);      // v is z in world units
    EXPECT_NEAR(mesh.UVs()[10].y, 24.0f, 1e-6f);
}

TEST_F(DugWaveTest, DigPointsCutAGrooveWithOutwardNormals) {
    DugWaveScript& wave = MakeTrench();
    wave.AddPortion(0.1f, 2.0f);   // shallow first contact: flat top, then a step down at z = 2
    wave.AddPortion(0.3f, 3.0f);
    wave.AddPortion(0.3f, 2.5f);   // behind the front: ignored
    wave.AddPortion(0.4f, 3.0f);   // same z: accepted
    wave.AddPortion(0.4f, 4.0f);

    // 4 start points + 2 per accepted dig point (4) + the 4 trailing points.
    ASSERT_EQ(wave.Wave.size(), 16u);
    EXPECT_FLOAT_EQ(wave.DugLenght(), 4.0f);
    const engine::Mesh& mesh = *wave.GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 8u + 16u);
    // One triangle per strip point but the last two, plus the four face triangles.
    EXPECT_EQ(mesh.Triangles(0).size() + mesh.Triangles(1).size(), 3u * (14u + 4u));
    EXPECT_FALSE(mesh.Triangles(0).empty());

    // The groove floor is at the dug depths and the front is back at the surface.
    EXPECT_FLOAT_EQ(wave.Wave[4].y, -0.1f);
    EXPECT_FLOAT_EQ(wave.Wave[10].y, -0.4f);
    EXPECT_FLOAT_EQ(wave.Wave[12].y, 0.0f);
    EXPECT_FLOAT_EQ(wave.Wave[12].z, 4.0f);
    EXPECT_FLOAT_EQ(wave.Wave_UVs[12].y, 4.0f);

    // Nothing in the strip faces into the wood: floors face up, walls face along z.
    for (int sub = 0; sub < 2; ++sub) {
        const size_t first = sub == 1 ? 4 : 0;  // sub-mesh 1 starts with the faces
        for (size_t i = first; i < mesh.Triangles(sub).size() / 3; ++i) {
            const Vector3 n = FaceNormal(mesh, sub, i);
            if (glm::length(n) < 1e-6f) continue;  // a pair added at the same z and depth
            EXPECT_GE(glm::normalize(n).y, -1e-5f) << "sub-mesh " << sub << " triangle " << i;
        }
    }
    // A vertex inside the groove floor shades straight up.
    const Vector3 floorNormal = mesh.Normals()[8 + 8];
    EXPECT_GT(floorNormal.y, 0.0f);
}

TEST_F(DugWaveTest, DeepEntryNearTheStartOpensTheStartFace) {
    DugWaveScript& wave = MakeTrench();
    wave.AddPortion(0.5f, 2.0f);  // 5 × 0.5 > 2
    EXPECT_FLOAT_EQ(wave.Face1[2].y, -0.5f);
    EXPECT_FLOAT_EQ(wave.Face1[3].y, -0.5f);
    ASSERT_EQ(wave.Wave.size(), 8u);
    EXPECT_EQ(wave.Wave[0], Vector3(-0.5f, -0.5f, 0.0f));
    EXPECT_EQ(wave.Wave[2], Vector3(-0.5f, -0.5f, 2.0f));
}

TEST_F(DugWaveTest, DepthsAreClampedBetweenSurfaceAndBlockBottom) {
    DugWaveScript& wave = MakeTrench(1.0f, 1.5f);
    wave.AddPortion(-3.0f, 1.0f);  // above the surface
    EXPECT_FLOAT_EQ(wave.Wave[wave.Wave.size() - 6].y, 0.0f);
    wave.AddPortion(9.0f, 2.0f);   // far below the block
    EXPECT_FLOAT_EQ(wave.Wave[wave.Wave.size() - 6].y, -1.5f);
}

TEST_F(DugWaveTest, ReachingTheEndClosesTheGrooveThroughTheFarFace) {
    DugWaveScript& wave = MakeTrench(1.0f, 1.5f, 24.0f);
    wave.AddPortion(0.1f, 10.0f);
    wave.AddPortion(0.3f, 23.995f);
    EXPECT_TRUE(wave.lastPointAdded);
    for (size_t i = wave.Wave.size() - 4; i < wave.Wave.size(); ++i) {
        EXPECT_FLOAT_EQ(wave.Wave[i].y, -0.3f);
        EXPECT_FLOAT_EQ(wave.Wave[i].z, 24.0f);
    }
    EXPECT_FLOAT_EQ(wave.Face2[2].y, -0.3f);
    EXPECT_FLOAT_EQ(wave.Face2[3].y, -0.3f);

    const uint64_t version = wave.GetMesh()->Version();
    const size_t points = wave.Wave.size();
    wave.AddPortion(0.5f, 24.0f);
    EXPECT_EQ(wave.Wave.size(), points);
    EXPECT_EQ(wave.GetMesh()->Version(), version);
}

TEST_F(DugWaveTest, FirstDigPointAtTheEndChangesNothing) {
    DugWaveScript& wave = MakeTrench(1.0f, 1.5f, 24.0f);
    wave.AddPortion(0.4f, 24.0f);
    EXPECT_TRUE(wave.lastPointAdded);
    EXPECT_FALSE(wave.FirstPointAdded);
    EXPECT_EQ(wave.Wave.size(), 4u);
    EXPECT_FLOAT_EQ(wave.Face2[2].y, 0.0f);
}

TEST_F(DugWaveTest, GrowingTrenchKeepsItsStorage) {
    DugWaveScript& wave = MakeTrench();
    wave.AddPortion(0.2f, 0.5f);
    const Vector3* waveData = wave.Wave.data();
    const Vector3* meshData = wave.GetMesh()->Vertices().data();
    for (int i = 1; i <= 200; ++i) wave.AddPortion(0.2f, 0.5f + 0.1f * static_cast<float>(i));
    EXPECT_EQ(wave.Wave.data(), waveData);
    EXPECT_EQ(wave.GetMesh()->Vertices().data(), meshData);
}

TEST_F(DugWaveTest, MissingMeshComponentsAreReported) {
    engine::LogCapture capture;
    DugWaveScript& wave = MakeTrench(1.0f, 1.5f, 24.0f, false);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "You need to associate all Mesh Components in order to draw the Mesh"));
    EXPECT_EQ(wave.GetMesh(), nullptr);
}

}  // namespace
