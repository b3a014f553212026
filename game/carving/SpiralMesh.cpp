/*
 * Builds a curled ribbon one cross-section at a time. The vertex list holds the start cap, then
 * eight vertices for each section, then the end cap, which is cut off and rebuilt whenever a
 * section is added. AppendSection changes just the lists, and GenerateMesh copies them into the
 * mesh that the filter draws. A second mesh with room set aside by Reserve waits until the ribbon
 * next needs one, so growth during a run seldom has to allocate.
 */
#include "game/carving/SpiralMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/MeshStorage.h"

#include <cmath>

namespace {

// Triangles per cross-section: two per edge (three edges in sub-mesh 0, one in sub-mesh 1) and two per cap.
constexpr size_t c_OuterIndicesPerRing = 3 * 6;
// The inner face has its own sub-mesh, so it can be drawn with a different material from the rest.
constexpr size_t c_InnerIndicesPerRing = 6;
constexpr size_t c_CapIndices = 6;

}  // namespace

// For 100 sections this makes room for 808 vertices, 1812 indices in the first list and 600 in the
// second. The first section has no strip behind it, so the index room is one ring more than
// needed.
void SpiralMesh::Reserve(size_t sections) {
    Sections.reserve(sections);
    const size_t vertices = 2 * c_CapVertexCount + c_RingVertexCount * sections;
    Vertices.reserve(vertices);
    UVs.reserve(vertices);
    TriangleMat1.reserve(c_OuterIndicesPerRing * sections + 2 * c_CapIndices);
    TriangleMat2.reserve(c_InnerIndicesPerRing * sections);
    // A mesh in use keeps drawing; the larger one takes its place at the next ribbon.
    const bool roomy = m_ReservedMesh && m_ReservedMesh->Vertices().capacity() >= Vertices.capacity() &&
                       m_ReservedMesh->Triangles(0).capacity() >= TriangleMat1.capacity() &&
                       m_ReservedMesh->Triangles(1).capacity() >= TriangleMat2.capacity();
    if (!roomy) m_ReservedMesh = CreateMesh();
}

std::shared_ptr<engine::Mesh> SpiralMesh::CreateMesh() const {
    auto mesh = std::make_shared<engine::Mesh>("Spiral");
    ReserveMeshStorage(*mesh, Vertices.capacity(), TriangleMat1.capacity(), TriangleMat2.capacity());
    return mesh;
}

void SpiralMesh::AddSection(float Angle, float Radius, float Width, float Thickness) {
    AppendSection(Angle, Radius, Width, Thickness);
    GenerateMesh();
}

// Leaves the mesh untouched, so several sections can be appended before a single GenerateMesh.
void SpiralMesh::AppendSection(float Angle, float Radius, float Width, float Thickness) {
    Section record;
    // The shift puts angle 0 at the bottom of the curl: -90 degrees gives a sine of -1, hence a
    // negative y in Corners.
    record.Angle = Angle - 90.0f;
    record.Radius = Radius;
    record.Width = Width;
    record.Thickness = Thickness;
    const float a = record.Angle * engine::Math::Deg2Rad;
    record.Position = {std::cos(a) * Radius, std::sin(a) * Radius};

    const bool first = Sections.empty();
    if (!first) {
        // Length is summed along straight lines between section centres, not along the arc: a
        // quarter turn at radius 1 adds about 1.41, not 1.57. It becomes the texture's v, so the
        // texture does not stretch when sections are unevenly spaced.
        m_TotalLenght += glm::distance(Sections.back().Position, record.Position);
        record.Lenght = m_TotalLenght;
    }
    Sections.push_back(record);

    if (first) {
        engine::Vector3 corners[4];
        Corners(record, corners);
        for (const engine::Vector3& corner : corners) {
            Vertices.push_back(corner);
            UVs.emplace_back(0.0f);
        }
        const uint32_t s = static_cast<uint32_t>(Vertices.size());
        // Wound the opposite way to the end cap, because the two face away from each other.
        TriangleMat1.insert(TriangleMat1.end(), {s - 4, s - 2, s - 3, s - 4, s - 1, s - 2});
    } else {
        // The end cap moves to the new end.
        Vertices.resize(Vertices.size() - c_CapVertexCount);
        UVs.resize(UVs.size() - c_CapVertexCount);
        // Works because the end cap's vertices and indices are added last on every call. Once they
        // are cut, the previous ring is the tail of the vertex list, which the strip indices below
        // count on.
        TriangleMat1.resize(TriangleMat1.size() - c_CapIndices);
    }

    AppendRing(record);
    const uint32_t N = static_cast<uint32_t>(Vertices.size());

    if (!first) {
        // Joins the previous ring to the new one, one edge at a time: outer face, right side,
        // inner face, left side. At the second section N is 20, so the old ring starts at 4 and
        // the new one at 12; k = 2 is the inner face, using vertices 8, 9, 16 and 17.
        for (uint32_t k = 0; k < 4; ++k) {
            const uint32_t p = N - 16 + 2 * k;
            const uint32_t q = N - 8 + 2 * k;
            std::vector<uint32_t>& target = k == 2 ? TriangleMat2 : TriangleMat1;
            target.insert(target.end(), {p, p + 1, q, q + 1, q, p + 1});
        }
    }

    // Every second ring vertex gives the four corners in order. The cap gets copies rather than
    // sharing the ring's vertices, so that RecalculateNormals does not blend its normal with those
    // of the sides.
    for (uint32_t i : {N - 8, N - 6, N - 4, N - 2}) {
        const engine::Vector3 corner = Vertices[i];
        Vertices.push_back(corner);
        UVs.emplace_back(0.0f);
    }
    const uint32_t c = static_cast<uint32_t>(Vertices.size());
    TriangleMat1.insert(TriangleMat1.end(), {c - 4, c - 3, c - 2, c - 4, c - 2, c - 1});
}

void SpiralMesh::Corners(const Section& section, engine::Vector3 (&out)[4]) {
    const float a = section.Angle * engine::Math::Deg2Rad;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // Radius runs to the middle of the thickness: radius 2 with thickness 0.5 gives an outer face
    // at 2.25 and an inner one at 1.75.
    const float ro = section.Radius + section.Thickness * 0.5f;
    const float ri = section.Radius - section.Thickness * 0.5f;
    const float x = section.Width * 0.5f;
    out[0] = {-x, s * ro, c * ro};  // outer-left
    out[1] = {x, s * ro, c * ro};   // outer-right
    out[2] = {x, s * ri, c * ri};   // inner-right
    out[3] = {-x, s * ri, c * ri};  // inner-left
}

void SpiralMesh::AppendRing(const Section& section) {
    engine::Vector3 corner[4];
    Corners(section, corner);
    // Each corner is written twice, once for each face that meets there, which keeps the edges
    // hard when normals are computed. The strips in AppendSection rely on this order of pairs.
    for (int i : {0, 1, 1, 2, 2, 3, 3, 0}) Vertices.push_back(corner[i]);

    // The outer and inner faces run along the ribbon in v; sides and caps take no texture detail.
    const float v = section.Lenght;
    for (const engine::Vector2& uv : {engine::Vector2(0.0f, v), engine::Vector2(1.0f, v), engine::Vector2(0.0f),
                                      engine::Vector2(0.0f), engine::Vector2(0.0f, v), engine::Vector2(1.0f, v),
                                      engine::Vector2(0.0f), engine::Vector2(0.0f)})
        UVs.push_back(uv);
}

void SpiralMesh::GenerateMesh() {
    if (!SpiralMeshFilter) SpiralMeshFilter = GetComponent<engine::MeshFilter>();
    if (!SpiralMeshRenderer) SpiralMeshRenderer = GetComponent<engine::MeshRenderer>();
    engine::MeshFilter* filter = SpiralMeshFilter.Get();
    // The lists are kept on this exit, so a later call with both components present draws the
    // whole ribbon.
    if (!filter || !SpiralMeshRenderer) {
        engine::Log::Error("You need to associate all Mesh Components in order to draw the spiral");
        return;
    }
    // The reserved mesh is taken only when none is in use; the move leaves that slot empty.
    if (!m_Mesh) m_Mesh = m_ReservedMesh ? std::move(m_ReservedMesh) : CreateMesh();
    engine::Mesh& mesh = *m_Mesh;
    // Past the reserved room the mesh grows with the lists, by half again or more, not a ring at a time.
    if (Vertices.size() > mesh.Vertices().capacity() || TriangleMat1.size() > mesh.Triangles(0).capacity() ||
        TriangleMat2.size() > mesh.Triangles(1).capacity())
        ReserveMeshStorage(mesh, Vertices.capacity(), TriangleMat1.capacity(), TriangleMat2.capacity());
    // Vertices go in before the triangles that index them, and normals are computed last, from
    // both.
    mesh.SetVertices(Vertices);
    mesh.SetUVs(UVs);
    mesh.SetTriangles(TriangleMat1, 0, false);
    mesh.SetTriangles(TriangleMat2, 1, true);
    mesh.RecalculateNormals();
    if (filter->SharedMesh != m_Mesh) filter->SharedMesh = m_Mesh;
}

// Clearing the lists keeps their capacity, so the next ribbon reuses the room. The length must
// return to zero too, or its texture would start part way along.
void SpiralMesh::ResetForReuse() {
    Sections.clear();
    Vertices.clear();
    UVs.clear();
    TriangleMat1.clear();
    TriangleMat2.clear();
    m_TotalLenght = 0.0f;
    SpiralMeshFilter = GetComponent<engine::MeshFilter>();
    SpiralMeshRenderer = GetComponent<engine::MeshRenderer>();
    // Drawn again from its first cross-section on, as a new shaving's mesh is.
    if (engine::MeshFilter* filter = SpiralMeshFilter.Get(); filter && filter->SharedMesh == m_Mesh)
        filter->SharedMesh.reset();
    // The used mesh becomes the reserve unless Reserve has already made another, in which case the
    // used one is let go. The filter is released first, since that test compares against m_Mesh.
    if (m_Mesh && !m_ReservedMesh) m_ReservedMesh = std::move(m_Mesh);
    m_Mesh.reset();
}

void SpiralMesh::OnDestroy() {
    // A filter that has since been given some other mesh is left alone.
    if (engine::MeshFilter* filter = SpiralMeshFilter.Get(); filter && filter->SharedMesh == m_Mesh)
        filter->SharedMesh.reset();
    m_Mesh.reset();
    m_ReservedMesh.reset();
}
