#pragma once
// Textured, coloured quads gathered into one mesh with one sub-mesh per texture (in the order textures are
// first used). In-world text fills one with glyph quads from its font page and inline sprites; a
// QuadRenderer draws it.
//
//     batch.Clear();
//     batch.Add(fontPage, {{{x0, y0, 0}, {u0, v0}, c}, {{x0, y1, 0}, {u0, v1}, c}, {{x1, y1, 0}, {u1, v1}, c},
//                          {{x1, y0, 0}, {u1, v0}, c}});
//
// Corners go round the quad (bottom-left, top-left, top-right, bottom-right reads front-on from -z). Storage
// is kept across Clear(), so text that changes every frame allocates nothing once it has been at its longest.

#include "engine/core/Types.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

struct QuadVertex {
    Vector3 Position{0.0f};
    Vector2 UV{0.0f};
    Color Tint = Color::White();
};

class QuadBatch {
public:
    void Clear();
    // A null texture draws untextured (white).
    void Add(const std::shared_ptr<Texture>& texture, const std::array<QuadVertex, 4>& corners);
    size_t QuadCount() const { return m_Positions.size() / 4; }
    bool Empty() const { return m_Positions.empty(); }

    // The mesh of everything added, rebuilt only after a change.
    const Mesh& GetMesh();
    size_t TextureCount() const { return m_Groups.size(); }
    // The texture of sub-mesh i.
    const Texture* TextureAt(size_t i) const { return m_Groups[i].Page.get(); }

private:
    struct Group {
        std::shared_ptr<Texture> Page;
        std::vector<uint32_t> Indices;
    };

    std::vector<Vector3> m_Positions;
    std::vector<Vector2> m_UVs;
    std::vector<Color> m_Colors;
    std::vector<Group> m_Groups;
    size_t m_GroupCount = 0;
    Mesh m_Mesh{"Quads"};
    bool m_Dirty = true;
};

}  // namespace engine
