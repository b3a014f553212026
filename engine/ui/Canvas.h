#pragma once
// A screen-space overlay: the root of a UI hierarchy, drawn over the 3D view. Several canvases may be live at
// once (screens, toasts, overlays); they draw and take pointer hits in SortOrder, higher on top, and in the
// order they were enabled when equal.
//
// Canvas units are reference pixels. The canvas is scaled so that its reference resolution (1080 x 1920,
// portrait) fits the screen: MatchWidthOrHeight 0 keeps the reference width (the canvas is 1080 units wide on
// every screen), 1 keeps the reference height (1920 units tall, the default), and values between blend the two
// logarithmically. On a 1080 x 1920 screen one unit is one pixel. ScaleFactor() is pixels per unit.
//
// The canvas object is placed so that world coordinates under it are screen pixels (origin at the bottom left):
// its transform sits at the screen's centre with a scale of ScaleFactor(). A canvas is a root object (or under
// an identity parent); one nested in another canvas's element tree is laid out and drawn as a plain element of
// that tree, and its own sorting and scaling are ignored.

#include "engine/core/Types.h"
#include "engine/ui/UiComponent.h"

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

class IWorldToScreen;

class Canvas final : public UiComponent {
public:
    ~Canvas() override;

    static constexpr Vector2 c_ReferenceResolution{1080.0f, 1920.0f};

    int SortOrder() const { return m_SortOrder; }
    void SetSortOrder(int order) { m_SortOrder = order; }
    const Vector2& ReferenceResolution() const { return m_ReferenceResolution; }
    // Both sides must be positive; anything else is refused with an error.
    void SetReferenceResolution(const Vector2& resolution);
    float MatchWidthOrHeight() const { return m_Match; }
    void SetMatchWidthOrHeight(float match);  // clamped to [0, 1]
    // Off: pointer hits pass through this canvas as if it were not there.
    bool ReceivesPointer() const { return m_ReceivesPointer; }
    void SetReceivesPointer(bool receives) { m_ReceivesPointer = receives; }

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas's size in units: the screen divided by the scale factor.
    Vector2 Size() const;

    // Canvas-local units have their origin at the canvas's centre, like the local positions of its children.
    // A child anchored at the centre with this as its anchored position sits over the point.
    Vector2 ScreenToCanvasPoint(const Vector2& pixels) const;
    Vector2 CanvasToScreenPoint(const Vector2& local) const;
    // None for points behind the camera.
    std::optional<Vector2> WorldToCanvasPoint(const IWorldToScreen& camera, const Vector3& world) const;

    // Fits the canvas to the current screen; cheap when nothing changed. The UI system calls it every frame.
    void Refresh();
    // Not nested in another element tree.
    bool IsRoot() const;

    // Enabled canvases, in the order they were enabled.
    static std::span<Canvas* const> All();

    template <class V>
    void Visit(V& v) {
        v.Field("SortOrder", m_SortOrder);
        v.Field("ReferenceResolution", m_ReferenceResolution);
        v.Field("MatchWidthOrHeight", m_Match);
        v.Field("ReceivesPointer", m_ReceivesPointer);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_SortOrder = 0;
    Vector2 m_ReferenceResolution = c_ReferenceResolution;
    float m_Match = 1.0f;
    bool m_ReceivesPointer = true;

    int m_FittedWidth = 0;
    int m_FittedHeight = 0;
    Vector2 m_FittedReference{0.0f};
    float m_FittedMatch = -1.0f;
    float m_Scale = 1.0f;
};

}  // namespace engine
