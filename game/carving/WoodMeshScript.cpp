#include "game/carving/WoodMeshScript.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;

struct MeshData {
    std::vector<Vector3> Vertices;
    std::vector<Vector2> UVs;
    std::vector<uint32_t> Bark;
    std::vector<uint32_t> Wood;
    std::vector<uint32_t> Top;

    uint32_t Add(const Vector3& v, const Vector2& uv) {
        Vertices.push_back(v);
        UVs.push_back(uv);
        return static_cast<uint32_t>(Vertices.size() - 1);
    }
};

// The log's outline in the x-y plane: the circle from the left end of the top chord round the bottom to its
// right end (counter-clockwise seen from −z). Without a chord (the centre as deep as the radius) a full circle.
std::vector<Vector2> Outline(float radius, float centerDepth, int segments) {
    const float s = std::clamp(centerDepth / radius, -1.0f, 1.0f);
    const float right = std::asin(s);
    const float left = engine::Math::Pi - right;
    const float span = centerDepth < radius ? 2.0f * engine::Math::Pi - (left - right) : 2.0f * engine::Math::Pi;
    const int n = std::max(3, static_cast<int>(std::lround(static_cast<float>(segments) * span /
                                                           (2.0f * engine::Math::Pi))));
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float a = left + span * static_cast<float>(i) / static_cast<float>(n);
        points.emplace_back(radius * std::cos(a), -centerDepth + radius * std::sin(a));
    }
    return points;
}

// A band between two copies of `outline` at z0 and z1, facing away from the axis; u is the length along the
// outline, v is z.
void Band(MeshData& mesh, const std::vector<Vector2>& outline, float z0, float z1, std::vector<uint32_t>& out) {
    float u = 0.0f;
    uint32_t previous0 = 0, previous1 = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        if (i > 0) u += glm::distance(outline[i - 1], outline[i]);
        const uint32_t a0 = mesh.Add({outline[i].x, outline[i].y, z0}, {u, z0});
        const uint32_t a1 = mesh.Add({outline[i].x, outline[i].y, z1}, {u, z1});
        if (i > 0) out.insert(out.end(), {previous0, a0, previous1, previous1, a0, a1});
        previous0 = a0;
        previous1 = a1;
    }
}

// A flat polygon (convex, counter-clockwise seen from −z) at z, facing +z when `forward`, else −z.
void Face(MeshData& mesh, const std::vector<Vector2>& polygon, Vector2 inside, float z, bool forward,
          std::vector<uint32_t>& out) {
    const uint32_t centre = mesh.Add({inside.x, inside.y, z}, inside);
    const uint32_t first = static_cast<uint32_t>(mesh.Vertices.size());
    for (const Vector2& p : polygon) mesh.Add({p.x, p.y, z}, p);
    const uint32_t n = static_cast<uint32_t>(polygon.size());
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t a = first + i, b = first + (i + 1) % n;
        if (forward)
            out.insert(out.end(), {centre, a, b});
        else
            out.insert(out.end(), {centre, b, a});
    }
}

// A flat rectangle from a to b in x-y, from z0 to z1, facing right of the direction a → b (seen from −z), as
// the bark band faces out of a counter-clockwise outline. u runs along a → b from `u0`, v is z.
void Strip(MeshData& mesh, Vector2 a, Vector2 b, float z0, float z1, float u0, std::vector<uint32_t>& out) {
    const float u1 = u0 + glm::distance(a, b);
    const uint32_t a0 = mesh.Add({a.x, a.y, z0}, {u0, z0});
    const uint32_t a1 = mesh.Add({a.x, a.y, z1}, {u0, z1});
    const uint32_t b0 = mesh.Add({b.x, b.y, z0}, {u1, z0});
    const uint32_t b1 = mesh.Add({b.x, b.y, z1}, {u1, z1});
    out.insert(out.end(), {a0, b0, a1, a1, b0, b1});
}

void BuildLog(MeshData& mesh, float radius, float centerDepth, float length, float slotHalf, float slotDepth,
              int segments) {
    const std::vector<Vector2> outline = Outline(radius, centerDepth, segments);
    Band(mesh, outline, 0.0f, length, mesh.Bark);
    const float chordHalf = outline.back().x;
    if (centerDepth >= radius) return;  // no flat top: nothing to slot
    const float slot = std::clamp(slotHalf, 0.0f, chordHalf);
    // Ledges, from the bark's edge in to the slot, facing up.
    Strip(mesh, {chordHalf, 0.0f}, {slot, 0.0f}, 0.0f, length, 0.0f, mesh.Top);
    Strip(mesh, {-slot, 0.0f}, {-chordHalf, 0.0f}, 0.0f, length, 0.0f, mesh.Top);
    if (slot <= 0.0f || slotDepth <= 0.0f) return;
    // The slot's walls, facing into the slot.
    Strip(mesh, {slot, 0.0f}, {slot, -slotDepth}, 0.0f, length, 0.0f, mesh.Wood);
    Strip(mesh, {-slot, -slotDepth}, {-slot, 0.0f}, 0.0f, length, 0.0f, mesh.Wood);
}

void BuildCap(MeshData& mesh, float radius, float centerDepth, float thickness, int segments) {
    const std::vector<Vector2> outline = Outline(radius, centerDepth, segments);
    const float z0 = -0.5f * thickness, z1 = 0.5f * thickness;
    Band(mesh, outline, z0, z1, mesh.Bark);
    // The flat top, from the right end of the chord back to the left one.
    Band(mesh, {outline.back(), outline.front()}, z0, z1, mesh.Bark);
    // The circle's centre lies inside the outline whether or not the top cuts it.
    const Vector2 centre{0.0f, -centerDepth};
    Face(mesh, outline, centre, z0, false, mesh.Wood);
    Face(mesh, outline, centre, z1, true, mesh.Wood);
}

void BuildBranch(MeshData& mesh, float radius, float tipRadius, float length, int segments) {
    const int n = std::max(3, segments);
    const float circumference = 2.0f * engine::Math::Pi * radius;
    uint32_t previousBase = 0, previousTip = 0;
    for (int i = 0; i <= n; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(n);
        const float a = 2.0f * engine::Math::Pi * f;
        const Vector3 dir{std::cos(a), 0.0f, std::sin(a)};
        const uint32_t base = mesh.Add(dir * radius, {f * circumference, 0.0f});
        const uint32_t tip = mesh.Add(dir * tipRadius + Vector3(0.0f, length, 0.0f), {f * circumference, length});
        if (i > 0) mesh.Bark.insert(mesh.Bark.end(), {previousBase, previousTip, base, base, previousTip, tip});
        previousBase = base;
        previousTip = tip;
    }
    const uint32_t centre = mesh.Add({0.0f, length, 0.0f}, {0.0f, length});
    const uint32_t first = static_cast<uint32_t>(mesh.Vertices.size());
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * engine::Math::Pi * static_cast<float>(i) / static_cast<float>(n);
        mesh.Add({tipRadius * std::cos(a), length, tipRadius * std::sin(a)}, {0.0f, length});
    }
    for (int i = 0; i < n; ++i) {
        const uint32_t a = first + static_cast<uint32_t>(i), b = first + static_cast<uint32_t>((i + 1) % n);
        mesh.Bark.insert(mesh.Bark.end(), {centre, b, a});
    }
}

const char* ShapeName(WoodShape shape) {
    switch (shape) {
        case WoodShape::LOG: return "Log";
        case WoodShape::CAP: return "Cap";
        case WoodShape::BRANCH: return "Branch";
    }
    return "Wood";
}

}  // namespace

void WoodMeshScript::Build() {
    if (!(Radius > 0.0f) || !(Lenght > 0.0f)) {
        engine::Log::Error("Wood piece '{}': Radius {} and Lenght {} must be positive; no mesh is built",
                           GetObject().Name(), Radius, Lenght);
        return;
    }
    MeshData data;
    switch (Shape) {
        case WoodShape::LOG:
            BuildLog(data, Radius, CenterDepth, Lenght, SlotHalfWidth, SlotDepth, Segments);
            break;
        case WoodShape::CAP: BuildCap(data, Radius, CenterDepth, Lenght, Segments); break;
        case WoodShape::BRANCH: BuildBranch(data, Radius, std::max(TipRadius, 0.0f), Lenght, Segments); break;
        default:
            engine::Log::Error("Wood piece '{}': unknown shape {}", GetObject().Name(), static_cast<int>(Shape));
            return;
    }

    if (!m_Mesh) m_Mesh = std::make_shared<engine::Mesh>(ShapeName(Shape));
    m_Mesh->Clear();
    m_Mesh->SetSubMeshCount(!data.Top.empty() ? 3 : !data.Wood.empty() ? 2 : 1);
    m_Mesh->SetVertices(data.Vertices);
    m_Mesh->SetUVs(data.UVs);
    m_Mesh->SetTriangles(data.Bark, 0, false);
    if (m_Mesh->SubMeshCount() > 1) m_Mesh->SetTriangles(data.Wood, 1, false);
    if (m_Mesh->SubMeshCount() > 2) m_Mesh->SetTriangles(data.Top, 2, false);
    m_Mesh->RecalculateBounds();
    m_Mesh->RecalculateNormals();

    if (auto* filter = GetComponent<engine::MeshFilter>())
        filter->SharedMesh = m_Mesh;
    else
        engine::Log::Error("Wood piece '{}' has no MeshFilter to show its mesh", GetObject().Name());
}
