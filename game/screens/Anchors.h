#pragma once
// A widget's anchor rectangle, as fractions of its parent's rectangle, and the places a screen slides it to.

#include "engine/core/Types.h"

#include <cstdint>

namespace Ostrel::Helper {

// The screen edge a widget leaves by.
enum class Edge : int32_t { UP = 0, DOWN = 1, RIGHT = 2, LEFT = 3 };

struct Anchors {
    Anchors() = default;
    // With `_IsSafe` the anchors are mapped into the screen's safe area (SafeCanvas::SafeAnchor); the raw values
    // are kept either way.
    Anchors(const engine::Vector2& _Min, const engine::Vector2& _Max, bool _IsSafe);

    const engine::Vector2& Min() const { return m_Min; }
    const engine::Vector2& Max() const { return m_Max; }
    const engine::Vector2& Size() const { return m_Size; }
    const engine::Vector2& RawMin() const { return m_RawMin; }
    const engine::Vector2& RawMax() const { return m_RawMax; }

    // The same size just beyond `_ScreenEdge` (DOWN lies 150 parent heights below, as the designers' screens
    // were tuned with). Unknown edges count as UP.
    Anchors GetOffScreenAnchors(Edge _ScreenEdge) const;
    // A rectangle of zero size at this one's centre: what a widget grows out of.
    Anchors GetCenterAnchors() const;

private:
    engine::Vector2 m_Min{0.0f};
    engine::Vector2 m_Max{0.0f};
    engine::Vector2 m_Size{0.0f};
    engine::Vector2 m_RawMin{0.0f};
    engine::Vector2 m_RawMax{0.0f};
};

}  // namespace Ostrel::Helper
