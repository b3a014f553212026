#pragma once
// The look of the toasts, a designer record loaded from the resource "ToastData": how long a toast stays
// fully visible, the sorting order of their canvas, the background sprite (drawn sliced; a plain colour
// without one) and colour, and the font (the default one when none) and its colour.

#include "engine/core/Types.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"

#include <memory>

namespace OstrelPackages::Tool {

struct ToastData {
    float m_Duration = 2.0f;
    int m_OrderInLayer = 100;
    std::shared_ptr<engine::Sprite> m_BackgroundImage;
    engine::Color m_BackgroundColor{0.0f, 0.0f, 0.0f, 0.8f};
    std::shared_ptr<engine::Font> m_FontAsset;
    engine::Color m_FontColor{1.0f, 1.0f, 1.0f, 1.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("m_Duration", m_Duration);
        v.Field("m_OrderInLayer", m_OrderInLayer);
        v.Field("m_BackgroundImage", m_BackgroundImage);
        v.Field("m_BackgroundColor", m_BackgroundColor);
        v.Field("m_FontAsset", m_FontAsset);
        v.Field("m_FontColor", m_FontColor);
    }
};

}  // namespace OstrelPackages::Tool
