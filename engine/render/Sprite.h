#pragma once
// A rectangle of a texture with a pivot: what sprite renderers and UI images draw. Rect and border are in
// texture pixels from the bottom-left; the pivot is a fraction of the rect (0.5, 0.5 is its centre).

#include "engine/core/Types.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

class Sprite {
public:
    // The whole texture, pivot at the centre, 100 pixels per world unit.
    explicit Sprite(std::shared_ptr<Texture> texture, std::string name = {});
    Sprite(std::shared_ptr<Texture> texture, const Vector4& rect, const Vector2& pivot, float pixelsPerUnit = 100.0f,
           std::string name = {});

    const std::string& Name() const { return m_Name; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
    // x, y, width, height in pixels.
    const Vector4& Rect() const { return m_Rect; }
    const Vector2& Pivot() const { return m_Pivot; }
    float PixelsPerUnit() const { return m_PixelsPerUnit; }
    // Left, bottom, right, top insets in pixels, for nine-slice drawing.
    const Vector4& Border() const { return m_Border; }
    void SetBorder(const Vector4& border) { m_Border = border; }

    float Width() const { return m_Rect.z; }
    float Height() const { return m_Rect.w; }
    // The rect as texture coordinates: min u, min v, max u, max v.
    Vector4 UVRect() const;
    // The size in world units.
    Vector2 WorldSize() const { return Vector2(m_Rect.z, m_Rect.w) / m_PixelsPerUnit; }

private:
    std::string m_Name;
    std::shared_ptr<Texture> m_Texture;
    Vector4 m_Rect;
    Vector2 m_Pivot;
    float m_PixelsPerUnit;
    Vector4 m_Border{0.0f};
};

}  // namespace engine
