/*
 * Builds boxes, cylinders, spheres and rings as vertex and index lists and hands out shared
 * meshes. Awake passes the component's fields to Shared, which brings them into a normal form,
 * looks for a live mesh under that key and otherwise calls the matching Build method. Each builder
 * gathers its geometry in a MeshData, whose Make turns it into a Mesh. Shared moves the result to
 * its centre last, since the builders work round the origin. A shared mesh must not be edited
 * through one holder, as the change would show in the others.
 */
#include "engine/render/PrimitiveMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Positions, Normals and UVs run in parallel, one entry each per vertex, and both index lists
// point into them.
struct MeshData {
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals;
    std::vector<Vector2> UVs;
    std::vector<uint32_t> Indices;
    std::vector<uint32_t> TopIndices;  // sub-mesh 1 when the top or bottom faces have a material of their own
    bool SplitTop = false;
    bool SplitBottom = false;

    uint32_t Add(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        Positions.push_back(position);
        Normals.push_back(normal);
        UVs.push_back(uv);
        return static_cast<uint32_t>(Positions.size() - 1);
    }
    // The indices of a face whose normal points `side` along y (+1 the top, -1 the bottom, 0 neither).
    std::vector<uint32_t>& Part(float side) {
        // A side counts only if its flag is set: with SplitTop alone, +1 goes to TopIndices while
        // -1 and 0 stay in Indices.
        return (side > 0.0f && SplitTop) || (side < 0.0f && SplitBottom) ? TopIndices : Indices;
    }
    bool Split() const { return SplitTop || SplitBottom; }
    // A quad a-b-c-d already going round clockwise seen from outside.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, float side = 0.0f) {
        // Cuts along a-c, which keeps the direction in both triangles: 4, 5, 6, 7 becomes 4, 5, 6
        // and 4, 6, 7.
        for (uint32_t k : {a, b, c, a, c, d}) Part(side).push_back(k);
    }
    std::shared_ptr<Mesh> Make(const char* name) const {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(Positions);
        mesh->SetNormals(Normals);
        mesh->SetUVs(UVs);
        if (Split()) mesh->SetSubMeshCount(2);
        mesh->SetTriangles(Indices, 0);
        if (Split()) mesh->SetTriangles(TopIndices, 1);
        return mesh;
    }
};

// A normal of a scaled unit shape: the unit normal through the inverse scale.
Vector3 ScaledNormal(const Vector3& unitNormal, const Vector3& size) {
    // Dividing by the size keeps the normal at right angles to the stretched surface: (0.6, 0.8,
    // 0) at size (2, 1, 1) becomes (0.3, 0.8, 0), then about (0.35, 0.94, 0). The floor of 1e-6
    // keeps a flat shape from dividing by zero.
    const Vector3 n = unitNormal / glm::max(size, Vector3(1e-6f));
    const float length = glm::length(n);
    return length > 0.0f ? n / length : unitNormal;
}

// Fewer than three sides enclose no area, so the count is raised rather than the shape dropped.
int CheckedSegments(int segments) {
    if (segments >= 3) return segments;
    Log::Error("PrimitiveMesh: Segments {} is below 3; using 3", segments);
    return 3;
}

}  // namespace

std::shared_ptr<Mesh> PrimitiveMesh::BuildBox(const Vector3& size, bool topSubMesh, bool bottomSubMesh) {
    // Each face as its outward normal and an up direction in its plane; right = cross(normal, up) makes the
    // corners below go round clockwise seen from outside in the left-handed frame.
    static constexpr std::array<std::pair<Vector3, Vector3>, 6> c_Faces = {{
        {{0, 0, -1}, {0, 1, 0}},
        {{0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}},
    }};
    // Multiples of right and up, in the order bottom-left, top-left, top-right, bottom-right.
    static constexpr std::array<Vector2, 4> c_Corners = {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
    MeshData data;
    data.SplitTop = topSubMesh;
    data.SplitBottom = bottomSubMesh;
    const Vector3 half = 0.5f * size;
    for (const auto& [normal, up] : c_Faces) {
        const Vector3 right = glm::cross(normal, up);
        std::array<uint32_t, 4> k{};
        for (size_t i = 0; i < c_Corners.size(); ++i) {
            const Vector2& corner = c_Corners[i];
            // On the -z face right is +x, so at size (2, 4, 6) the corner (-1, -1) lands at (-1,
            // -2, -3) with UV (0, 0), and (1, 1) at (1, 2, -3) with UV (1, 1). The normal needs no
            // rescaling, as stretching along the axes leaves these six directions alone.
            k[i] = data.Add(half * (normal + right * corner.x + up * corner.y), normal, 0.5f * (corner + Vector2(1.0f)));
        }
        // normal.y is 1, -1 or 0 here, just what Part expects as a side.
        data.Quad(k[0], k[1], k[2], k[3], normal.y);
    }
    return data.Make("Box");
}

std::shared_ptr<Mesh> PrimitiveMesh::BuildCylinder(const Vector3& size, int segments, bool topSubMesh,
                                                   bool bottomSubMesh) {
    segments = CheckedSegments(segments);
    MeshData data;
    data.SplitTop = topSubMesh;
    data.SplitBottom = bottomSubMesh;
    const Vector3 half = 0.5f * size;
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    // Going round with growing angle from +x towards +z is clockwise seen from +y in the left-handed frame.
    auto rim = [&](int i) { return Vector3(std::cos(step * i), 0.0f, std::sin(step * i)); };
    // The side shares no vertices with the caps, because its normals point outwards and theirs up
    // or down. The last segment ends at a full turn with u 1 instead of going back to the first
    // vertices, so the texture does not run backwards across it.
    for (int i = 0; i < segments; ++i) {
        const Vector3 a = rim(i);
        const Vector3 b = rim(i + 1);
        const float u0 = static_cast<float>(i) / segments;
        const float u1 = static_cast<float>(i + 1) / segments;
        // Normals belong to the rim points, not to the flat segment: the end of one segment and
        // the start of the next get the same one, so the side shades as round.
        const Vector3 na = ScaledNormal(a, size);
        const Vector3 nb = ScaledNormal(b, size);
        const uint32_t bottomA = data.Add(half * (a - Vector3(0, 1, 0)), na, {u0, 0});
        const uint32_t topA = data.Add(half * (a + Vector3(0, 1, 0)), na, {u0, 1});
        const uint32_t topB = data.Add(half * (b + Vector3(0, 1, 0)), nb, {u1, 1});
        const uint32_t bottomB = data.Add(half * (b - Vector3(0, 1, 0)), nb, {u1, 0});
        data.Quad(bottomA, topA, topB, bottomB);
    }
    for (float y : {1.0f, -1.0f}) {
        const Vector3 normal(0, y, 0);
        // The cap takes a disc out of the texture: the centre at (0.5, 0.5), the rim point (1, 0,
        // 0) at (1, 0.5).
        const uint32_t centre = data.Add(half * normal, normal, {0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const Vector3 a = rim(i);
            const Vector3 b = rim(i + 1);
            const uint32_t ka = data.Add(half * (a + normal), normal, 0.5f * (Vector2(a.x, a.z) + Vector2(1.0f)));
            const uint32_t kb = data.Add(half * (b + normal), normal, 0.5f * (Vector2(b.x, b.z) + Vector2(1.0f)));
            // The angle grows from a to b, so the caps need opposite orders for both to face
            // outwards.
            if (y > 0)
                for (uint32_t k : {centre, kb, ka}) data.Part(y).push_back(k);
            else
                for (uint32_t k : {centre, ka, kb}) data.Part(y).push_back(k);
        }
    }
    return data.Make("Cylinder");
}

std::shared_ptr<Mesh> PrimitiveMesh::BuildSphere(const Vector3& size, int segments) {
    segments = CheckedSegments(segments);
    // 16 segments give 8 rings; the floor of 2 leaves at least one row of vertices between the
    // poles.
    const int rings = std::max(2, segments / 2);
    MeshData data;
    const Vector3 half = 0.5f * size;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = glm::pi<float>() * static_cast<float>(ring) / rings;  // 0 at the bottom
        // Runs one past the last segment: 16 segments and 8 rings make 9 rows of 17 vertices. The
        // seventeenth lies on the first but has u 1, which closes the texture's seam.
        for (int i = 0; i <= segments; ++i) {
            const float azimuth = glm::two_pi<float>() * static_cast<float>(i) / segments;
            const Vector3 unit(std::sin(polar) * std::cos(azimuth), -std::cos(polar), std::sin(polar) * std::sin(azimuth));
            data.Add(half * unit, ScaledNormal(unit, size),
                     {static_cast<float>(i) / segments, static_cast<float>(ring) / rings});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (int ring = 0; ring < rings; ++ring) {
        for (int i = 0; i < segments; ++i) {
            // Vertices were added row by row from the bottom, so with 17 to a row, ring 2 and i 3
            // give vertex 37, and the one above it is 54.
            const uint32_t a = static_cast<uint32_t>(ring) * row + static_cast<uint32_t>(i);
            // The same winding as the cylinder's side: lower edge, upper edge, going round.
            const uint32_t up = a + row;
            // The poles' rings meet in one point: leave out the triangle that would have no area there.
            if (ring < rings - 1)
                for (uint32_t k : {a, up, up + 1}) data.Indices.push_back(k);
            // At the bottom pole a and a + 1 coincide, at the top up and up + 1, so ring 0 keeps
            // only the first triangle and the last ring only this one.
            if (ring > 0)
                for (uint32_t k : {a, up + 1, a + 1}) data.Indices.push_back(k);
        }
    }
    return data.Make("Sphere");
}

std::shared_ptr<Mesh> PrimitiveMesh::BuildTorus(const Vector3& size, int segments, float arc) {
    segments = CheckedSegments(segments);
    const int tube = std::max(3, segments / 3);
    const float thickness = 0.5f * size.y;
    // From the ring's middle to the tube's middle, so that the tube's outer edge lands on half the
    // size: (2, 0.4, 2) gives a tube radius of 0.2 and a distance of 0.8. The floor of 0 applies
    // when the tube is thicker than the ring is wide; it then reaches beyond the size.
    const Vector2 major(std::max(0.0f, 0.5f * size.x - thickness), std::max(0.0f, 0.5f * size.z - thickness));
    const bool open = arc < 360.0f;
    // Clamped here as well as in Shared, for callers that use BuildTorus directly.
    const float sweep = glm::radians(std::clamp(arc, 1.0f, 360.0f));
    MeshData data;
    for (int i = 0; i <= segments; ++i) {
        // Runs from 0 to 1 over the arc. In an open ring the tube has 0.02 of its thickness at
        // either end, about 0.71 a quarter of the way along and all of it in the middle.
        const float along = static_cast<float>(i) / segments;
        const float a = sweep * along;
        // An open arc tapers to (almost) nothing at its ends, so it needs no caps.
        const float r = open ? thickness * std::max(0.02f, std::sin(glm::pi<float>() * along)) : thickness;
        // The last vertex of each row repeats the first with v 1, as the sphere does with u.
        for (int j = 0; j <= tube; ++j) {
            const float b = glm::two_pi<float>() * static_cast<float>(j) / tube;
            const Vector3 position(std::cos(a) * (major.x + r * std::cos(b)), r * std::sin(b),
                                   std::sin(a) * (major.y + r * std::cos(b)));
            const Vector3 unit(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
            data.Add(position, ScaledNormal(unit, Vector3(major.x + thickness, thickness, major.y + thickness)),
                     {along, static_cast<float>(j) / tube});
        }
    }
    // Up the tube from its outer equator is up the cylinder's side: the same winding as its quads.
    const auto row = static_cast<uint32_t>(tube + 1);
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < tube; ++j) {
            // With 5 sides round the tube a row holds 6 vertices, so i 2 and j 3 give k 15 and the
            // quad 15, 16, 22, 21.
            const uint32_t k = static_cast<uint32_t>(i) * row + static_cast<uint32_t>(j);
            data.Quad(k, k + 1, k + row + 1, k + row);
        }
    return data.Make("Torus");
}

std::shared_ptr<Mesh> PrimitiveMesh::Shared(PrimitiveShape shape, const Vector3& size, int segments,
                                            const Vector3& center, bool topSubMesh, bool bottomSubMesh, float arc) {
    if (shape == PrimitiveShape::Box) segments = 0;  // the box has none; every box of a size is the same
    // Shapes that ignore the arc all get the same value, so it cannot split their key. The range
    // test is negated so that NaN, which fails both comparisons, is caught too and becomes 1
    // degree.
    if (shape != PrimitiveShape::Torus) {
        arc = 360.0f;
    } else if (!(arc > 0.0f && arc <= 360.0f)) {
        Log::Error("PrimitiveMesh: Arc {} is outside (0, 360]; drawing {}", arc, arc > 360.0f ? "a whole ring" : "1 degree");
        arc = arc > 360.0f ? 360.0f : 1.0f;
    }
    if ((shape == PrimitiveShape::Sphere || shape == PrimitiveShape::Torus) && (topSubMesh || bottomSubMesh)) {
        Log::Error("PrimitiveMesh: a {} has no flat face to give a material of its own; drawing it whole",
                   shape == PrimitiveShape::Sphere ? "sphere" : "ring");
        // Cleared before the key is made, so the shape finds the mesh of its plain form.
        topSubMesh = bottomSubMesh = false;
    }
    using Key = std::tuple<int, float, float, float, int, float, float, float, bool, bool, float>;
    static std::map<Key, std::weak_ptr<Mesh>> s_Meshes;
    // A new key adds an empty entry, and the reference stays good during the build because map
    // entries do not move. Segments is compared as given, so cylinders asked for with 2 and 3 get
    // separate though equal meshes.
    std::weak_ptr<Mesh>& slot = s_Meshes[Key{static_cast<int>(shape), size.x, size.y, size.z, segments, center.x,
                                             center.y, center.z, topSubMesh, bottomSubMesh, arc}];
    if (auto mesh = slot.lock()) return mesh;
    std::shared_ptr<Mesh> mesh;
    switch (shape) {
        case PrimitiveShape::Cylinder: mesh = BuildCylinder(size, segments, topSubMesh, bottomSubMesh); break;
        case PrimitiveShape::Sphere: mesh = BuildSphere(size, segments); break;
        case PrimitiveShape::Torus: mesh = BuildTorus(size, segments, arc); break;
        case PrimitiveShape::Box: mesh = BuildBox(size, topSubMesh, bottomSubMesh); break;
        default:
            Log::Error("PrimitiveMesh: unknown Shape {}; drawing a box", static_cast<int>(shape));
            mesh = BuildBox(size, topSubMesh, bottomSubMesh);
            break;
    }
    // The mesh is still known only to this call, so moving it disturbs no holder. Normals, UVs and
    // indices stay right under a shift, but the bounds must follow.
    if (center != Vector3(0.0f)) {
        std::vector<Vector3> moved = mesh->Vertices();
        for (Vector3& vertex : moved) vertex += center;
        mesh->SetVertices(moved);
        mesh->RecalculateBounds();
    }
    // Kept weakly, so the table does not hold the mesh alive; once its last holder is gone, the
    // next call builds it again into the same entry.
    slot = mesh;
    return mesh;
}

void PrimitiveMesh::Awake() {
    // The fields must be set before this runs: changing them later does not rebuild the mesh by
    // itself.
    GetObject().GetOrAddComponent<MeshFilter>().SharedMesh =
        Shared(Shape, Size, Segments, Center, TopSubMesh, BottomSubMesh, Arc);
}

}  // namespace engine
