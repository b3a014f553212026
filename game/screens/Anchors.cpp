/*
 * Builds anchor rectangles and derives from them the places a widget moves to or from.
 */
#include "game/screens/Anchors.h"

#include "game/screens/SafeCanvas.h"

namespace Ostrel::Helper {

Anchors::Anchors(const engine::Vector2& _Min, const engine::Vector2& _Max, bool _IsSafe)
    : m_Min(_Min), m_Max(_Max), m_RawMin(_Min), m_RawMax(_Max) {
    if (_IsSafe) {
        const auto [min, max] = SafeCanvas::SafeAnchor(_Min, _Max);
        m_Min = min;
        m_Max = max;
    }
    m_Size = m_Max - m_Min;
}

Anchors Anchors::GetOffScreenAnchors(Edge _ScreenEdge) const {
    switch (_ScreenEdge) {
        case Edge::DOWN:
            // The source anchors are already mapped if they had to be, so derived ones pass false
            // to avoid a second mapping. With y from 0.1 to 0.3 the result runs from -150.2 to
            // -150.
            return Anchors({m_Min.x, -m_Size.y - 150.0f}, {m_Max.x, -150.0f}, false);
        case Edge::RIGHT:
            return Anchors({1.0f, m_Min.y}, {1.0f + m_Size.x, m_Max.y}, false);
        case Edge::LEFT:
            return Anchors({-m_Size.x, m_Min.y}, {0.0f, m_Max.y}, false);
        case Edge::UP:
        default:
            return Anchors({m_Min.x, 1.0f}, {m_Max.x, 1.0f + m_Size.y}, false);
    }
}

Anchors Anchors::GetCenterAnchors() const {
    // For x from 0.2 to 0.8 the centre is 0.2 + 0.6 * 0.5 = 0.5.
    const engine::Vector2 centre = m_Min + m_Size * 0.5f;
    return Anchors(centre, centre, false);
}

}  // namespace Ostrel::Helper
