/*
 * Settles a sprite's inputs once, at construction, so later reads need no checks: a null texture
 * becomes the shared white one, and negative sizes become zero.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

// The texture is passed on as a copy, not moved, because the rect arguments read it in the same
// call.
Sprite::Sprite(std::shared_ptr<Texture> texture, std::string name)
    : Sprite(texture, Vector4(0, 0, texture ? texture->Width() : 1, texture ? texture->Height() : 1), Vector2(0.5f),
             100.0f, std::move(name)) {}

Sprite::Sprite(std::shared_ptr<Texture> texture, const Vector4& rect, const Vector2& pivot, float pixelsPerUnit,
               std::string name)
    : m_Name(std::move(name)),
      m_Texture(texture ? std::move(texture) : Texture::White()),
      m_Rect(rect.x, rect.y, std::max(rect.z, 0.0f), std::max(rect.w, 0.0f)),
      m_Pivot(pivot),
      m_PixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f) {
    if (m_Name.empty()) m_Name = m_Texture->Name();
}

Vector4 Sprite::UVRect() const {
    const float w = static_cast<float>(m_Texture->Width());
    const float h = static_cast<float>(m_Texture->Height());
    // A 32x32 rect at (64, 0) in a 128x64 texture gives (0.5, 0, 0.75, 0.5).
    return {m_Rect.x / w, m_Rect.y / h, (m_Rect.x + m_Rect.z) / w, (m_Rect.y + m_Rect.w) / h};
}

}  // namespace engine
