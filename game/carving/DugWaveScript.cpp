#include "game/carving/DugWaveScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/MeshStorage.h"

#include <algorithm>
#include <cmath>

namespace {

// A groove front within this of the block's end closes the groove there.
constexpr float c_EndTolerance = 0.01f;
// Expected spacing of dig points (a slow chisel at a high frame rate); sets how much the lists reserve so that a
// trench grows without reallocating.
constexpr float c_ReservedPointSpacing = 0.05f;
constexpr size_t c_FaceTriangleIndices = 12;

}  // namespace

void DugWaveScript::Init() {
    const float w = Width * 0.5f;
    const float D = DepthMax;
    const float L = LenghtMax;
    const engine::Vector3 p0{-w, -D, 0.0f}, p1{w, -D, 0.0f}, p2{-w, 0.0f, 0.0f}, p3{w, 0.0f, 0.0f};
    const engine::Vector3 p4{-w, 0.0f, L}, p5{w, 0.0f, L}, p6{-w, -D, L}, p7{w, -D, L};

    Face1.assign({p0, p1, p2, p3});
    Face1_UVs.assign({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}});
    Face2.assign({p7, p6, p5, p4});
    Face2_UVs.assign({{0.0f, L}, {1.0f, L}, {0.0f, L}, {1.0f, L}});
    Wave.assign({p2, p3, p4, p5});
    Wave_UVs.assign({{1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, L}, {0.0f, L}});
    FirstPointAdded = false;
    lastPointAdded = false;

    // Two points per dig point, plus the step at the start and the four trailing points.
    const size_t points = 2 * static_cast<size_t>(std::max(L, 0.0f) / c_ReservedPointSpacing) + 8;
    Wave.reserve(points);
    Wave_UVs.reserve(points);
    Vertices.reserve(points + Face1.size() + Face2.size());
    UVs.reserve(points + Face1.size() + Face2.size());
    TrianglesMat1.reserve(3 * points + c_FaceTriangleIndices);
    TrianglesMat2.reserve(3 * points);

    GenerateVertices();
    GenerateTriangles();
    GenerateUVs();
    GenerateMesh();
}

float DugWaveScript::DugLenght() const { return Wave.size() >= 4 ? Wave[Wave.size() - 4].z : 0.0f; }

void DugWaveScript::AddPortion(float Depth, float Lenght) {
    if (lastPointAdded || Wave.size() < 4) return;
    if (std::abs(Lenght - LenghtMax) <= c_EndTolerance) lastPointAdded = true;
    // The groove never grows backwards; an equal length adds a pair at the same z.
    if (DugLenght() > Lenght) return;

    // Above the surface digs at 0; the groove floor never goes through the block's bottom.
    const float d = std::clamp(Depth, 0.0f, std::max(DepthMax, 0.0f));
    const float w = Width * 0.5f;

    if (!FirstPointAdded && !lastPointAdded) {
        if (5.0f * d > Lenght) {
            // Entered deep close to the start: the groove opens the start face.
            SetFaceDepth(Face1, d);
            InsertBeforeEnd({-w, -d, 0.0f}, {1.0f, 0.0f});
            InsertBeforeEnd({w, -d, 0.0f}, {0.0f, 0.0f});
        } else {
            // Flat up to the first dig point, where the groove begins with a vertical step.
            InsertBeforeEnd({-w, 0.0f, 0.0f}, {1.0f, 0.0f});
            InsertBeforeEnd({w, 0.0f, 0.0f}, {0.0f, 0.0f});
            InsertBeforeEnd({-w, 0.0f, Lenght}, {1.0f, Lenght});
            InsertBeforeEnd({w, 0.0f, Lenght}, {0.0f, Lenght});
        }
        FirstPointAdded = true;
    }

    if (!lastPointAdded) {
        InsertBeforeEnd({-w, -d, Lenght}, {1.0f, Lenght});
        InsertBeforeEnd({w, -d, Lenght}, {0.0f, Lenght});
        const size_t front = Wave.size() - 4;
        Wave[front].z = Lenght;
        Wave[front + 1].z = Lenght;
        Wave_UVs[front] = {1.0f, Lenght};
        Wave_UVs[front + 1] = {0.0f, Lenght};
    } else if (Wave.size() >= 5) {
        // The groove runs out through the far face.
        const size_t first = Wave.size() - 4;
        for (size_t i = first; i < Wave.size(); ++i) {
            Wave[i] = {Wave[i].x, -d, LenghtMax};
            Wave_UVs[i] = {(i - first) % 2 == 0 ? 1.0f : 0.0f, LenghtMax};
        }
        SetFaceDepth(Face2, d);
    }

    GenerateVertices();
    GenerateTriangles();
    GenerateUVs();
    GenerateMesh();
}

void DugWaveScript::SetFaceDepth(std::vector<engine::Vector3>& Face, float Depth) {
    if (Face.size() < 4) return;
    Face[2].y = -Depth;
    Face[3].y = -Depth;
}

void DugWaveScript::InsertBeforeEnd(const engine::Vector3& point, const engine::Vector2& uv) {
    Wave.insert(Wave.end() - 4, point);
    Wave_UVs.insert(Wave_UVs.end() - 4, uv);
}

void DugWaveScript::GenerateVertices() {
    Vertices.clear();
    Vertices.insert(Vertices.end(), Face1.begin(), Face1.end());
    Vertices.insert(Vertices.end(), Face2.begin(), Face2.end());
    Vertices.insert(Vertices.end(), Wave.begin(), Wave.end());
}

void DugWaveScript::GenerateUVs() {
    UVs.clear();
    UVs.insert(UVs.end(), Face1_UVs.begin(), Face1_UVs.end());
    UVs.insert(UVs.end(), Face2_UVs.begin(), Face2_UVs.end());
    UVs.insert(UVs.end(), Wave_UVs.begin(), Wave_UVs.end());
}

void DugWaveScript::GenerateTriangles() {
    TrianglesMat1.assign({0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7});
    TrianglesMat2.clear();
    const uint32_t faces = static_cast<uint32_t>(Face1.size() + Face2.size());
    // The strip: each quad takes the material of its nearer edge, so the groove floor and its front wall are
    // dug and the flat top ahead of the front is not.
    for (size_t n = 0; n + 2 < Wave.size(); ++n) {
        const uint32_t b = faces + static_cast<uint32_t>(n);
        std::vector<uint32_t>& target = Wave[n].y != 0.0f ? TrianglesMat2 : TrianglesMat1;
        if (n % 2 == 0)
            target.insert(target.end(), {b, b + 2, b + 1});
        else
            target.insert(target.end(), {b, b + 1, b + 2});
    }
}

void DugWaveScript::GenerateMesh() {
    if (!DugObjectMeshFilter) DugObjectMeshFilter = GetComponent<engine::MeshFilter>();
    if (!DugObjectMeshRenderer) DugObjectMeshRenderer = GetComponent<engine::MeshRenderer>();
    engine::MeshFilter* filter = DugObjectMeshFilter.Get();
    if (!filter || !DugObjectMeshRenderer) {
        engine::Log::Error("You need to associate all Mesh Components in order to draw the Mesh");
        return;
    }
    if (!m_Mesh) {
        m_Mesh = std::make_shared<engine::Mesh>("Wave");
        ReserveMeshStorage(*m_Mesh, Vertices.capacity(), TrianglesMat2.capacity(), TrianglesMat1.capacity());
    }
    engine::Mesh& mesh = *m_Mesh;
    mesh.SetVertices(Vertices);
    mesh.SetUVs(UVs);
    mesh.SetTriangles(TrianglesMat2, 0, false);
    mesh.SetTriangles(TrianglesMat1, 1, true);
    mesh.RecalculateNormals();
    if (filter->SharedMesh != m_Mesh) filter->SharedMesh = m_Mesh;
}

void DugWaveScript::OnDestroy() {
    if (engine::MeshFilter* filter = DugObjectMeshFilter.Get(); filter && filter->SharedMesh == m_Mesh)
        filter->SharedMesh.reset();
    m_Mesh.reset();
}
