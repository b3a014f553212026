/*
 * Packs glyph bitmaps into a square CPU-side image and copies it to a texture on demand. A caller
 * reserves a place with Allocate, fills it with Write and gets its coordinates from UvOf; when
 * Allocate fails, MakeRoom resets the atlas and the caller must reserve again. Reset advances both
 * this atlas's generation and the epoch shared by all atlases, and invalidates earlier
 * coordinates.
 */
#include "engine/ui/FontAtlas.h"

#include "engine/render/Texture.h"

#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>

#include <algorithm>
#include <cstring>

namespace engine {

struct FontAtlas::Packer {
    stbrp_context Context{};
    std::vector<stbrp_node> Nodes;
};

namespace {

constexpr int c_Gap = 1;
constexpr int c_SolidSize = 4;
uint64_t s_Epoch = 0;

}  // namespace

uint64_t FontAtlas::Epoch() { return s_Epoch; }

FontAtlas::FontAtlas(int size) : m_Packer(std::make_unique<Packer>()) {
    Reset(std::clamp(size, 64, c_MaxSize));
}

FontAtlas::~FontAtlas() = default;

void FontAtlas::Reset(int size) {
    m_Size = size;
    ++m_Generation;
    ++s_Epoch;
    m_Pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    for (size_t i = 0; i < m_Pixels.size(); i += 4) m_Pixels[i] = m_Pixels[i + 1] = m_Pixels[i + 2] = 255;
    // One node per pixel of width lets stb_rect_pack place rects without rounding their widths up.
    // The context points into this vector, so it must be sized before the init call and left alone
    // until the next Reset.
    m_Packer->Nodes.resize(static_cast<size_t>(size));
    stbrp_init_target(&m_Packer->Context, size, size, m_Packer->Nodes.data(), static_cast<int>(m_Packer->Nodes.size()));
    m_Texture = Texture::FromPixels(size, size, m_Pixels, "FontAtlas");
    if (m_Texture) m_Texture->SetWrap(TextureWrap::Clamp);
    m_Dirty = false;

    int x = 0, y = 0;
    Allocate(c_SolidSize, c_SolidSize, x, y);
    for (int row = 0; row < c_SolidSize; ++row)
        for (int col = 0; col < c_SolidSize; ++col)
            m_Pixels[(static_cast<size_t>(y + row) * static_cast<size_t>(size) + static_cast<size_t>(x + col)) * 4 + 3] =
                255;
    m_Dirty = true;
    // The middle of the block, so bilinear filtering never reaches its edge.
    m_SolidUv = UvOf(x + 1, y + 1, c_SolidSize - 2, c_SolidSize - 2);
    // Set last, because the Allocate call above cleared it. The solid block does not count as
    // content, so MakeRoom can tell that another clear would gain nothing.
    m_Empty = true;
}

bool FontAtlas::Allocate(int width, int height, int& x, int& y) {
    stbrp_rect rect{};
    // A 10 x 12 bitmap reserves 12 x 14, and the position returned is moved in by 1, so filtering
    // at its edge meets transparent pixels instead of a neighbour.
    rect.w = width + 2 * c_Gap;
    rect.h = height + 2 * c_Gap;
    if (rect.w > m_Size || rect.h > m_Size) return false;
    if (!stbrp_pack_rects(&m_Packer->Context, &rect, 1) || !rect.was_packed) return false;
    x = rect.x + c_Gap;
    y = rect.y + c_Gap;
    m_Empty = false;
    return true;
}

void FontAtlas::Write(int x, int y, int width, int height, const uint8_t* coverage, int stride) {
    for (int row = 0; row < height; ++row) {
        // The bitmap's first row is its top; the atlas counts rows from the bottom.
        const uint8_t* src = coverage + static_cast<ptrdiff_t>(row) * stride;
        // With y = 10 and height = 5, source row 0 lands in atlas row 14 and row 4 in row 10.
        const size_t atlasRow = static_cast<size_t>(y + height - 1 - row);
        uint8_t* dst = &m_Pixels[(atlasRow * static_cast<size_t>(m_Size) + static_cast<size_t>(x)) * 4];
        for (int col = 0; col < width; ++col) dst[col * 4 + 3] = src[col];
    }
    m_Dirty = true;
}

bool FontAtlas::MakeRoom() {
    if (m_Size < c_MaxSize) {
        Reset(m_Size * 2);
        return true;
    }
    if (m_Empty) return false;
    Reset(m_Size);
    return true;
}

Rect FontAtlas::UvOf(int x, int y, int width, int height) const {
    const float s = static_cast<float>(m_Size);
    return {static_cast<float>(x) / s, static_cast<float>(y) / s, static_cast<float>(width) / s,
            static_cast<float>(height) / s};
}

const std::shared_ptr<Texture>& FontAtlas::GetTexture() {
    // Uploading here lets any number of writes since the last call share one copy of the whole
    // image.
    if (m_Dirty && m_Texture) {
        m_Texture->SetPixels(m_Pixels);
        m_Dirty = false;
    }
    return m_Texture;
}

}  // namespace engine
