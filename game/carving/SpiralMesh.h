#pragma once
// The ribbon of a shaving: a rectangular cross-section (Width along x, Thickness radial) swept around the curl
// axis (the object's x axis), one cross-section at a time.
//
// Vertex layout: the start cap's 4 corners; 8 per cross-section (outer-left, outer-right, outer-right,
// inner-right, inner-right, inner-left, inner-left, outer-left: each of the edges outer, right side, inner, left
// side has its own pair, so they shade flat); the end cap's 4 corners (copies of the last ring's outer-left,
// outer-right, inner-right, inner-left). The end cap moves to the new end with every cross-section.
//
// Sub-mesh 0: outer face, sides and caps; sub-mesh 1: inner face. The mesh and the lists keep their storage, so
// a growing shaving allocates only when a list outgrows what was reserved.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/carving/ReusablePart.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
}

class SpiralMesh : public engine::Component, public ReusablePart {
public:
    static constexpr size_t c_CapVertexCount = 4;
    static constexpr size_t c_RingVertexCount = 8;

    // One cross-section of the ribbon.
    struct Section {
        // Degrees, already shifted by −90 (so angle 0 of the curl sits straight below the axis).
        float Angle = 0.0f;
        // Distance of the mid-line from the curl axis.
        float Radius = 0.0f;
        float Width = 0.0f;
        float Thickness = 0.0f;
        // The mid-line point in the (z, y) plane.
        engine::Vector2 Position{0.0f};
        // Running length of the mid-line from the first cross-section to this one.
        float Lenght = 0.0f;
    };

    std::vector<Section> Sections;
    std::vector<engine::Vector3> Vertices;
    std::vector<engine::Vector2> UVs;
    std::vector<uint32_t> TriangleMat1;
    std::vector<uint32_t> TriangleMat2;
    engine::Handle<engine::MeshRenderer> SpiralMeshRenderer;
    engine::Handle<engine::MeshFilter> SpiralMeshFilter;

    // Appends a cross-section at `Angle` (degrees, unshifted) and rebuilds the mesh.
    void AddSection(float Angle, float Radius, float Width, float Thickness);
    // Appends a cross-section without rebuilding the mesh: for a batch, followed by one GenerateMesh.
    void AppendSection(float Angle, float Radius, float Width, float Thickness);
    // Rebuilds the drawn mesh from the lists.
    void GenerateMesh();

    // The last cross-section, or null.
    const Section* GetPreviousSection() const { return Sections.empty() ? nullptr : &Sections.back(); }
    float GetTotalLenght() const { return m_TotalLenght; }
    float TotalLenght() const { return m_TotalLenght; }
    // The mesh drawn; null until the first cross-section.
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return m_Mesh; }

    // Room for this many cross-sections before any list grows. The mesh is sized here too, so the first
    // cross-section, usually cut while the chisel is already digging, does not allocate it.
    void Reserve(size_t sections);

    // No cross-section and nothing drawn, the lists' and the mesh's storage kept for the next ribbon.
    void ResetForReuse() override;

protected:
    void OnDestroy() override;

private:
    // Outer-left, outer-right, inner-right, inner-left.
    static void Corners(const Section& section, engine::Vector3 (&out)[4]);
    void AppendRing(const Section& section);

    // Made with room for the reserved lists; becomes m_Mesh at the first GenerateMesh.
    std::shared_ptr<engine::Mesh> CreateMesh() const;

    std::shared_ptr<engine::Mesh> m_Mesh;
    std::shared_ptr<engine::Mesh> m_ReservedMesh;
    float m_TotalLenght = 0.0f;
};
