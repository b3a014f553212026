#pragma once
// An axis-aligned rectangle: position of its lower-left corner and its size. Used for rects in canvas units
// and for screen areas in pixels (origin at the bottom left, y up).

#include "engine/core/Types.h"

#include <algorithm>

namespace engine {

struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}
    static constexpr Rect FromMinMax(const Vector2& min, const Vector2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr Vector2 Min() const { return {X, Y}; }
    constexpr Vector2 Max() const { return {X + Width, Y + Height}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }

    // Edges included, so a point on the border of two touching rects hits both.
    constexpr bool Contains(const Vector2& p) const {
        return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height;
    }
    constexpr bool Overlaps(const Rect& o) const {
        return X <= o.X + o.Width && o.X <= X + Width && Y <= o.Y + o.Height && o.Y <= Y + Height;
    }
    // The common part; empty (zero size at the nearer corner) when they do not overlap.
    Rect Intersect(const Rect& o) const {
        const Vector2 lo = glm::max(Min(), o.Min());
        const Vector2 hi = glm::max(lo, glm::min(Max(), o.Max()));
        return FromMinMax(lo, hi);
    }
    constexpr bool operator==(const Rect&) const = default;

    template <class V>
    void Visit(V& v) {
        v.Field("X", X);
        v.Field("Y", Y);
        v.Field("Width", Width);
        v.Field("Height", Height);
    }
};

}  // namespace engine
