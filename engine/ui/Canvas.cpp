/*
 * Fits each canvas to the screen and converts points between pixels and canvas units. Refresh does
 * the fitting: it keeps the scale together with the inputs that produced it, then writes a root
 * canvas's rect and transform. ScaleFactor runs Refresh before it answers, and Size and the point
 * conversions go through ScaleFactor, so they need no earlier Refresh. The enable and disable
 * hooks maintain the list behind All().
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WorldToScreen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

std::span<Canvas* const> Canvas::All() { return EnabledCanvases(); }

// Covers a canvas destroyed while still listed, whose pointer would dangle in All(); erasing an
// absent entry does nothing.
Canvas::~Canvas() { std::erase(EnabledCanvases(), this); }

void Canvas::OnEnable() {
    UiComponent::OnEnable();
    auto& list = EnabledCanvases();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    // Differs from any real screen width, so the Refresh below recomputes the scale even if
    // nothing else changed.
    m_FittedWidth = 0;
    Refresh();
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
    UiComponent::OnDisable();
}

void Canvas::SetReferenceResolution(const Vector2& resolution) {
    if (!(resolution.x > 0.0f && resolution.y > 0.0f)) {
        Log::Error("Canvas '{}': reference resolution {}x{} refused", GetObject().Name(), resolution.x,
                   resolution.y);
        return;
    }
    m_ReferenceResolution = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) { m_Match = std::isnan(match) ? 1.0f : Math::Clamp01(match); }

bool Canvas::IsRoot() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !UiRect::Of(parent->GetObject());
}

float Canvas::ScaleFactor() const {
    const_cast<Canvas*>(this)->Refresh();
    return m_Scale;
}

Vector2 Canvas::Size() const {
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

void Canvas::Refresh() {
    // Visit exposes the fields directly, past the setters' checks, so the resolution and the match
    // are validated again here.
    const Vector2 reference = m_ReferenceResolution.x > 0.0f && m_ReferenceResolution.y > 0.0f
                                  ? m_ReferenceResolution
                                  : c_ReferenceResolution;
    const float match = std::isnan(m_Match) ? 1.0f : Math::Clamp01(m_Match);
    const int pixelsWide = Screen::Width();
    const int pixelsHigh = Screen::Height();
    const float width = static_cast<float>(pixelsWide);
    const float height = static_cast<float>(pixelsHigh);
    if (m_FittedWidth != pixelsWide || m_FittedHeight != pixelsHigh || m_FittedReference != reference ||
        m_FittedMatch != match) {
        m_FittedWidth = pixelsWide;
        m_FittedHeight = pixelsHigh;
        m_FittedReference = reference;
        m_FittedMatch = match;
        const float logWidth = std::log2(width / reference.x);
        const float logHeight = std::log2(height / reference.y);
        // Blending logarithms lets opposite stretches cancel: a 1920 x 1080 screen against 1080 x
        // 1920 has ratios 1.778 and 0.5625, logs +0.83 and -0.83, so a match of 0.5 gives 2^0 = 1.
        m_Scale = std::exp2(logWidth + (logHeight - logWidth) * match);
        // A screen side of 0 makes log2 minus infinity and the blend 0 or NaN; falling back to 1
        // keeps the divisions by the scale defined.
        if (!(m_Scale > 0.0f) || !std::isfinite(m_Scale)) m_Scale = 1.0f;
    }

    if (!IsRoot()) return;
    UiRect& rect = GetUiRect();
    rect.m_AnchorMin = rect.m_AnchorMax = rect.m_Pivot = Vector2(0.5f);
    rect.m_AnchoredPosition = Vector2(0.0f);
    rect.m_SizeDelta = Vector2(width, height) / m_Scale;

    Transform& t = GetTransform();
    const Vector3 position(width * 0.5f, height * 0.5f, 0.0f);
    const Vector3 scale(m_Scale, m_Scale, 1.0f);
    if (t.LocalPosition() != position) t.SetLocalPosition(position);
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
}

Vector2 Canvas::ScreenToCanvasPoint(const Vector2& pixels) const {
    const float scale = ScaleFactor();
    const Vector2 centre(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f);
    // On a 540 x 960 screen with scale 0.5, the top right pixel corner (540, 960) is (270, 480)
    // from the centre, which is (540, 960) in units.
    return (pixels - centre) / scale;
}

Vector2 Canvas::CanvasToScreenPoint(const Vector2& local) const {
    const float scale = ScaleFactor();
    const Vector2 centre(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f);
    return centre + local * scale;
}

std::optional<Vector2> Canvas::WorldToCanvasPoint(const IWorldToScreen& camera, const Vector3& world) const {
    const Vector3 screen = camera.WorldToScreenPoint(world);
    if (screen.z < 0.0f) return std::nullopt;
    return ScreenToCanvasPoint({screen.x, screen.y});
}

}  // namespace engine
