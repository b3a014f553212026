#pragma once
// Which of the 32 object layers collide with which. Symmetric: setting (a, b) sets (b, a). Every pair collides
// by default. Queries take a layer mask (bit n = layer n) instead.

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>

namespace engine {

using LayerMask = uint32_t;
inline constexpr LayerMask AllLayers = 0xffffffffu;
inline constexpr int LayerCount = 32;

class LayerMatrix {
public:
    LayerMatrix() { m_Masks.fill(AllLayers); }

    bool Collides(int a, int b) const;
    void Set(int a, int b, bool collide);
    // The layers that `layer` collides with.
    LayerMask Mask(int layer) const;

    bool operator==(const LayerMatrix&) const = default;

private:
    std::array<LayerMask, LayerCount> m_Masks;
};

// Reads a matrix from content: an array of up to 32 rows, row n for layer n, each row either an integer mask
// (bit m set: layers n and m collide) or an array of 32 booleans (or 0/1). Missing rows collide with every
// layer. A pair collides only when both rows say so; a row that disagrees with another is reported. Bad data is
// logged and leaves `out` unchanged; returns whether the matrix was read.
bool LoadLayerMatrix(const nlohmann::json& json, LayerMatrix& out);

}  // namespace engine
