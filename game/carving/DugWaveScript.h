#pragma once
// The trench of a straight section: a block of wood (two end faces and a top strip) whose top strip gains a
// pair of points for every dig point, so the groove follows the chisel's depth along z.
//
// Local frame of the block: x across (−Width/2 .. +Width/2), y up (0 is the surface, −DepthMax the bottom),
// z along the section (0 .. LenghtMax). Left points have u = 1, right points u = 0; v is z in world units, so
// the wood textures must repeat.
//
// Until the groove reaches the far face, Wave ends with four points: the groove front's left and right top
// points, then the block's far left and right top points. Dug pairs are inserted just before them.
//
// Sub-mesh 0 holds the dug surfaces (groove floor and front wall), sub-mesh 1 the undug top and the two faces.
// The mesh and every list keep their storage between rebuilds: a growing trench allocates nothing per frame.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
}

class DugWaveScript : public engine::Component {
public:
    // Full depth of the block under the surface. Designer-set; SectionStraight::Init multiplies it by the
    // section's width.
    float DepthMax = 1.5f;
    float Width = 1.0f;
    float LenghtMax = 24.0f;

    std::vector<engine::Vector3> Face1;
    std::vector<engine::Vector3> Face2;
    std::vector<engine::Vector3> Wave;
    std::vector<engine::Vector3> Vertices;
    std::vector<engine::Vector2> Face1_UVs;
    std::vector<engine::Vector2> Face2_UVs;
    std::vector<engine::Vector2> Wave_UVs;
    std::vector<engine::Vector2> UVs;
    // Undug top and the two faces (drawn with the outer material).
    std::vector<uint32_t> TrianglesMat1;
    // Dug surfaces (drawn with the inner material).
    std::vector<uint32_t> TrianglesMat2;

    engine::Handle<engine::MeshFilter> DugObjectMeshFilter;
    engine::Handle<engine::MeshRenderer> DugObjectMeshRenderer;

    // The groove has begun; the groove has reached the far face (the mesh no longer changes).
    bool FirstPointAdded = false;
    bool lastPointAdded = false;

    template <class V>
    void Visit(V& v) {
        v.Field("DepthMax", DepthMax);
        v.Field("DugObjectMeshFilter", DugObjectMeshFilter);
        v.Field("DugObjectMeshRenderer", DugObjectMeshRenderer);
    }

    // Builds the undug block from Width, DepthMax and LenghtMax (and forgets any groove).
    void Init();
    // One dig point: `Depth` below the surface (negative digs at 0; never below the block's bottom) at `Lenght`
    // along the block. A point behind the groove front is ignored; one within 0.01 of the end closes the groove.
    void AddPortion(float Depth, float Lenght);

    // z of the groove front: how far the groove has been dug (0 before any dig point).
    float DugLenght() const;
    // The mesh drawn; null before Init.
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return m_Mesh; }

protected:
    void OnDestroy() override;

private:
    static void SetFaceDepth(std::vector<engine::Vector3>& Face, float Depth);
    // Inserts a point and its UV before the last four of Wave.
    void InsertBeforeEnd(const engine::Vector3& point, const engine::Vector2& uv);
    void GenerateVertices();
    void GenerateTriangles();
    void GenerateUVs();
    void GenerateMesh();

    std::shared_ptr<engine::Mesh> m_Mesh;
};
