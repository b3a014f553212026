#pragma once
// The texture a font's glyphs are rasterised into, packed with stb_rect_pack as glyphs are first needed. It is
// white RGBA with the glyph coverage in alpha, so text draws with the same shader as sprites. A small solid
// block is kept for strikethrough bars and underlines.
//
// When it fills up it doubles (up to c_MaxSize) or, at the largest size, starts afresh; either way every glyph
// placed before is gone and Generation() changes, which tells text to lay itself out again.

#include "engine/ui/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

class FontAtlas {
public:
    static constexpr int c_InitialSize = 512;
    static constexpr int c_MaxSize = 4096;

    explicit FontAtlas(int size = c_InitialSize);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    int Size() const { return m_Size; }
    uint32_t Generation() const { return m_Generation; }
    // Bumped by every change of generation in any atlas: a frame whose draw list saw it change is rebuilt.
    static uint64_t Epoch();

    // Space for a w x h bitmap (a one-pixel gap is kept around it); false when the atlas is full.
    bool Allocate(int width, int height, int& x, int& y);
    // Copies an 8-bit coverage bitmap whose first row is its top into the allocated place.
    void Write(int x, int y, int width, int height, const uint8_t* coverage, int stride);
    // Doubles the size, or clears at the largest size. False when it was already cleared and empty.
    bool MakeRoom();

    // Texture coordinates of a pixel rect.
    Rect UvOf(int x, int y, int width, int height) const;
    // Texture coordinates inside the solid block.
    Rect SolidUv() const { return m_SolidUv; }

    // The texture, with any new glyphs copied in.
    const std::shared_ptr<Texture>& GetTexture();

private:
    void Reset(int size);

    int m_Size = 0;
    uint32_t m_Generation = 0;
    bool m_Empty = true;
    bool m_Dirty = true;
    std::vector<uint8_t> m_Pixels;  // RGBA, bottom row first
    struct Packer;
    std::unique_ptr<Packer> m_Packer;
    std::shared_ptr<Texture> m_Texture;
    Rect m_SolidUv;
};

}  // namespace engine
