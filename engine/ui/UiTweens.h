/*
 * Wraps property getters and setters in Tween::To, giving it the target, the end value and the
 * duration, and returns the Tween so the caller can chain an ease, a delay or callbacks. The
 * lambdas capture nothing and reach the component only through the argument they are given, so
 * they hold no reference of their own that could dangle. Writes go through the public setters, so
 * whatever a setter does happens at each step.
 */
#pragma once
// Tween shortcuts for UI properties (see docs/tween.md): each tween dies with its target.
//
//     TweenAnchors(rect, to.Min, to.Max, 1.0f).SetEase(Ease::OutExpo);
//     TweenAlpha(group, 0.0f, 0.25f).SetDelay(0.5f);
//     TweenFill(energyBar, 0.6f, 0.8f).OnUpdate([this] { ShowEnergy(); });

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WorldText.h"

namespace engine {

// Cheap on a UiText: its kept layout does not depend on colour, so the steps do not lay the text
// out again.
inline Tween TweenColor(Graphic& g, const Color& to, float d) {
    return Tween::To(g, [](Graphic& x) { return x.GetColor(); }, [](Graphic& x, const Color& c) { x.SetColor(c); },
                     to, d);
}
inline Tween TweenAlpha(Graphic& g, float to, float d) {
    return Tween::To(g, [](Graphic& x) { return x.Alpha(); }, [](Graphic& x, float a) { x.SetAlpha(a); }, to, d);
}
inline Tween TweenAlpha(UiGroup& g, float to, float d) {
    return Tween::To(g, [](UiGroup& x) { return x.Alpha(); }, [](UiGroup& x, float a) { x.SetAlpha(a); }, to, d);
}
// WorldText is a Component and not a Graphic, so it needs its own overloads. The new colour shows
// after its next Refresh, which refills the quads without a new layout.
inline Tween TweenColor(WorldText& t, const Color& to, float d) {
    return Tween::To(t, [](WorldText& x) { return x.GetColor(); },
                     [](WorldText& x, const Color& c) { x.SetColor(c); }, to, d);
}
// Writes only the alpha of the colour that TweenColor writes whole; run both at once on one text
// and they overwrite each other's alpha.
inline Tween TweenAlpha(WorldText& t, float to, float d) {
    return Tween::To(t, [](WorldText& x) { return x.Alpha(); }, [](WorldText& x, float a) { x.SetAlpha(a); }, to, d);
}
inline Tween TweenFill(UiImage& i, float to, float d) {
    return Tween::To(i, [](UiImage& x) { return x.FillAmount(); }, [](UiImage& x, float f) { x.SetFillAmount(f); },
                     to, d);
}
// Leaves the other anchor alone; use TweenAnchors when both must move in step.
inline Tween TweenAnchorMin(UiRect& r, const Vector2& to, float d) {
    return Tween::To(r, [](UiRect& x) { return x.AnchorMin(); },
                     [](UiRect& x, const Vector2& a) { x.SetAnchorMin(a); }, to, d);
}
inline Tween TweenAnchorMax(UiRect& r, const Vector2& to, float d) {
    return Tween::To(r, [](UiRect& x) { return x.AnchorMax(); },
                     [](UiRect& x, const Vector2& a) { x.SetAnchorMax(a); }, to, d);
}
// Both anchors in one tween: one start, one ease, one completion.
inline Tween TweenAnchors(UiRect& r, const Vector2& min, const Vector2& max, float d) {
    // Packed as x, y for the minimum and z, w for the maximum: (0, 0.5) and (1, 1) travel as (0,
    // 0.5, 1, 1). The setter unpacks in the same order.
    return Tween::To(r, [](UiRect& x) { return Vector4(x.AnchorMin(), x.AnchorMax()); },
                     [](UiRect& x, const Vector4& a) { x.SetAnchors({a.x, a.y}, {a.z, a.w}); }, Vector4(min, max), d);
}
inline Tween TweenAnchoredPosition(UiRect& r, const Vector2& to, float d) {
    return Tween::To(r, [](UiRect& x) { return x.AnchoredPosition(); },
                     [](UiRect& x, const Vector2& p) { x.SetAnchoredPosition(p); }, to, d);
}
inline Tween TweenSizeDelta(UiRect& r, const Vector2& to, float d) {
    return Tween::To(r, [](UiRect& x) { return x.SizeDelta(); },
                     [](UiRect& x, const Vector2& s) { x.SetSizeDelta(s); }, to, d);
}

}  // namespace engine
