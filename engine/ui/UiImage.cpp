/*
 * Turns an image element into quads and triangles on the draw list. Populate picks the path by
 * type, and each path maps a part of the rect to the matching part of the sprite's UV rect. Sliced
 * falls back to the simple path when there is no sprite or no border, and a radial fill draws one
 * plain quad once it is full. Without a sprite the full UV range and a null texture go to the
 * list, which leaves the plain colour.
 */
#include "engine/ui/UiImage.h"

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr Rect c_FullUv{0.0f, 0.0f, 1.0f, 1.0f};

// Maps a point of the rect to the same relative place in the UV rect. A side of zero length gives
// the UV minimum instead of a division by zero.
Vector2 UvAt(const Rect& rect, const Rect& uv, const Vector2& p) {
    const Vector2 t((rect.Width != 0.0f ? (p.x - rect.X) / rect.Width : 0.0f),
                    (rect.Height != 0.0f ? (p.y - rect.Y) / rect.Height : 0.0f));
    return uv.Min() + t * uv.Size();
}

// Where the ray from the rect's centre at `angle` (radians, counter-clockwise from +x) leaves the rect.
Vector2 EdgePoint(const Rect& rect, float angle) {
    const Vector2 half = glm::abs(rect.Size()) * 0.5f;
    const Vector2 d(std::cos(angle), std::sin(angle));
    // The nearer wall ends the ray: at 45 degrees in a 100 x 50 rect, x allows 50 / 0.707 = 70.7
    // and y allows 25 / 0.707 = 35.4, so it leaves through the top, (25, 25) from the centre. A
    // direction almost parallel to a wall skips that wall, which keeps the division finite.
    float t = std::numeric_limits<float>::max();
    if (std::abs(d.x) > 1e-7f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-7f) t = std::min(t, half.y / std::abs(d.y));
    return rect.Center() + d * t;
}

}  // namespace

// NaN counts as empty.
void UiImage::SetFillAmount(float amount) { m_FillAmount = std::isnan(amount) ? 0.0f : Math::Clamp01(amount); }

Vector2 UiImage::NativeSize() const {
    if (!m_Sprite) return {100.0f, 100.0f};
    return {m_Sprite->Width(), m_Sprite->Height()};
}

Rect UiImage::SpriteUv() const {
    if (!m_Sprite) return c_FullUv;
    const Vector4 uv = m_Sprite->UVRect();
    return Rect::FromMinMax({uv.x, uv.y}, {uv.z, uv.w});
}

// Gives the largest centred rect with the sprite's aspect: a square sprite in a 200 x 100 rect
// gets 100 x 100, 50 in from the left. Sizes that are not positive return the rect as it is, so
// neither division can meet a zero.
Rect UiImage::FitAspect(const Rect& rect) const {
    if (!m_PreserveAspect || !m_Sprite || m_Sprite->Width() <= 0.0f || m_Sprite->Height() <= 0.0f ||
        rect.Width <= 0.0f || rect.Height <= 0.0f)
        return rect;
    const float aspect = m_Sprite->Width() / m_Sprite->Height();
    Vector2 size = rect.Size();
    if (size.x / size.y > aspect) {
        size.x = size.y * aspect;
    } else {
        size.y = size.x / aspect;
    }
    const Vector2 min = rect.Center() - size * 0.5f;
    return {min.x, min.y, size.x, size.y};
}

void UiImage::Populate(UiDrawList& list, const Rect& rect, const Color& color, float) {
    switch (m_Type) {
        case ImageType::Sliced: PopulateSliced(list, rect, color); break;
        case ImageType::Filled: PopulateFilled(list, rect, color); break;
        default: PopulateSimple(list, rect, color); break;
    }
}

void UiImage::PopulateSimple(UiDrawList& list, const Rect& rect, const Color& color) {
    list.AddRect(FitAspect(rect), SpriteUv(), color, m_Sprite ? m_Sprite->GetTexture().get() : nullptr);
}

void UiImage::PopulateSliced(UiDrawList& list, const Rect& rect, const Color& color) {
    const Vector4 borderPixels = m_Sprite ? m_Sprite->Border() : Vector4(0.0f);
    if (!m_Sprite || borderPixels == Vector4(0.0f)) {
        PopulateSimple(list, rect, color);
        return;
    }
    const Texture* texture = m_Sprite->GetTexture().get();
    // Borders in units, shrunk together when the rect is smaller than the two of them.
    Vector4 border = borderPixels * std::max(m_BorderScale, 0.0f);
    const float across = border.x + border.z;
    const float up = border.y + border.w;
    // Both borders shrink by the same factor, taken from the sum before either changes: 30 and 10
    // in a width of 20 become 15 and 5, leaving nothing for the middle column.
    if (across > std::abs(rect.Width) && across > 0.0f) {
        border.x *= std::abs(rect.Width) / across;
        border.z *= std::abs(rect.Width) / across;
    }
    if (up > std::abs(rect.Height) && up > 0.0f) {
        border.y *= std::abs(rect.Height) / up;
        border.w *= std::abs(rect.Height) / up;
    }
    const float xs[4] = {rect.X, rect.X + border.x, rect.X + rect.Width - border.z, rect.X + rect.Width};
    const float ys[4] = {rect.Y, rect.Y + border.y, rect.Y + rect.Height - border.w, rect.Y + rect.Height};

    const Rect uv = SpriteUv();
    const float texWidth = m_Sprite->Width() > 0.0f ? m_Sprite->Width() : 1.0f;
    const float texHeight = m_Sprite->Height() > 0.0f ? m_Sprite->Height() : 1.0f;
    // The cuts in the texture use the unscaled border: 16 pixels of a 64 pixel wide sprite cut at
    // a quarter of the UV width, whatever BorderScale or the shrinking did to the drawn border.
    const float us[4] = {uv.X, uv.X + uv.Width * borderPixels.x / texWidth,
                         uv.X + uv.Width * (1.0f - borderPixels.z / texWidth), uv.X + uv.Width};
    const float vs[4] = {uv.Y, uv.Y + uv.Height * borderPixels.y / texHeight,
                         uv.Y + uv.Height * (1.0f - borderPixels.w / texHeight), uv.Y + uv.Height};

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !m_FillCenter) continue;
            // A side without a border has a column or row of no size, which adds no quad.
            if (xs[col + 1] == xs[col] || ys[row + 1] == ys[row]) continue;
            list.AddRect(Rect::FromMinMax({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}),
                         Rect::FromMinMax({us[col], vs[row]}, {us[col + 1], vs[row + 1]}), color, texture);
        }
    }
}

void UiImage::PopulateFilled(UiDrawList& list, const Rect& fullRect, const Color& color) {
    // Clamped here too, because Visit hands out the field without going through SetFillAmount.
    const float amount = Math::Clamp01(m_FillAmount);
    if (amount <= 0.0f) return;
    const Rect rect = FitAspect(fullRect);
    const Rect uv = SpriteUv();
    const Texture* texture = m_Sprite ? m_Sprite->GetTexture().get() : nullptr;
    switch (m_FillMethod) {
        case FillMethod::Horizontal: {
            const bool fromRight = m_FillOrigin == 1;
            // Rect and UVs are cut by the same fractions, so the picture is uncovered rather than
            // squeezed: 0.25 from the right gives x0 = 0.75 and shows the last quarter of both.
            const float x0 = fromRight ? 1.0f - amount : 0.0f;
            list.AddRect({rect.X + x0 * rect.Width, rect.Y, amount * rect.Width, rect.Height},
                         {uv.X + x0 * uv.Width, uv.Y, amount * uv.Width, uv.Height}, color, texture);
            break;
        }
        case FillMethod::Vertical: {
            const bool fromTop = m_FillOrigin == 1;
            const float y0 = fromTop ? 1.0f - amount : 0.0f;
            list.AddRect({rect.X, rect.Y + y0 * rect.Height, rect.Width, amount * rect.Height},
                         {uv.X, uv.Y + y0 * uv.Height, uv.Width, amount * uv.Height}, color, texture);
            break;
        }
        case FillMethod::Radial360: PopulateRadial(list, rect, uv, color, amount); break;
    }
}

// Draws the wedge as a fan of triangles round the centre, with the outline split at every rect
// corner it passes.
void UiImage::PopulateRadial(UiDrawList& list, const Rect& rect, const Rect& uv, const Color& color, float amount) {
    const Texture* texture = m_Sprite ? m_Sprite->GetTexture().get() : nullptr;
    if (amount >= 1.0f) {
        list.AddRect(rect, uv, color, texture);
        return;
    }
    if (rect.Width == 0.0f || rect.Height == 0.0f) return;
    constexpr float c_TwoPi = 2.0f * Math::Pi;
    static constexpr float c_OriginAngles[4] = {-0.5f * Math::Pi, 0.0f, 0.5f * Math::Pi, Math::Pi};
    // An origin outside 0 to 3 takes the nearest valid one.
    const float origin = c_OriginAngles[std::clamp(m_FillOrigin, 0, 3)];
    const float sweep = amount * c_TwoPi;
    // The filled wedge, counter-clockwise from `start` to `end`.
    const float start = m_FillClockwise ? origin - sweep : origin;
    const float end = start + sweep;

    // The wedge's outline along the rect: where it leaves the rect, the corners it passes, where it returns.
    const float cornerAngle = std::atan2(std::abs(rect.Height), std::abs(rect.Width));
    // By symmetry one angle gives all four corners, in the order upper right, upper left, lower
    // left, lower right.
    const float corners[4] = {cornerAngle, Math::Pi - cornerAngle, Math::Pi + cornerAngle, c_TwoPi - cornerAngle};
    float angles[12];
    int count = 0;
    angles[count++] = start;
    float inside[8];
    int insideCount = 0;
    for (float corner : corners) {
        // The wedge can lie anywhere from -2.5 pi to 3 pi, so each corner is tried at several
        // whole turns. The sweep is below a full turn here, so a corner matches at most once.
        for (int turn = -2; turn <= 1; ++turn) {
            const float a = corner + static_cast<float>(turn) * c_TwoPi;
            // Strict comparisons leave out a corner that falls on the wedge's own edge, which
            // would add a triangle without area.
            if (a > start && a < end && insideCount < 8) inside[insideCount++] = a;
        }
    }
    // Corners were gathered in corner order, not along the wedge: half a square clockwise from the
    // top finds pi / 4 before -pi / 4, and unsorted the fan would fold over itself.
    for (int i = 1; i < insideCount; ++i)
        for (int j = i; j > 0 && inside[j - 1] > inside[j]; --j) std::swap(inside[j - 1], inside[j]);
    for (int i = 0; i < insideCount; ++i) angles[count++] = inside[i];
    angles[count++] = end;

    const Vector2 centre = rect.Center();
    const Vector2 centreUv = UvAt(rect, uv, centre);
    Vector2 previous = EdgePoint(rect, angles[0]);
    // No corner lies between neighbouring angles, so the outline there is straight and one
    // triangle fills it exactly. A quarter from the top of a square passes one corner and takes
    // two triangles.
    for (int i = 1; i < count; ++i) {
        const Vector2 next = EdgePoint(rect, angles[i]);
        const Vector2 points[3] = {centre, previous, next};
        const Vector2 uvs[3] = {centreUv, UvAt(rect, uv, previous), UvAt(rect, uv, next)};
        list.AddTriangle(points, uvs, color, texture);
        previous = next;
    }
}

}  // namespace engine
