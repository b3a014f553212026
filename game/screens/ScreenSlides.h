#pragma once
// The slides the screens share: in from a place, out to a place, and the hand-over of a widget type that both
// the screen before and the screen after carry.

#include "game/screens/TweenHelper.h"
#include "game/screens/View.h"

namespace ScreenSlides {

using Ostrel::Helper::Anchors;
using Ostrel::Helper::Edge;

// From `from` (at once) to the widget's own place.
inline void In(engine::Sequence& sequence, ViewComponent* widget, const Anchors& from, float duration,
               float delay = 0.0f) {
    if (engine::UiRect* rect = widget ? widget->Rect() : nullptr)
        Ostrel::Helper::TweenHelper::TranslateAnchors(sequence, *rect, duration, widget->InitAnchors(), from, delay,
                                                      engine::Ease::OutExpo);
}
inline void InFrom(engine::Sequence& sequence, ViewComponent* widget, Edge edge, float duration, float delay = 0.0f) {
    if (widget) In(sequence, widget, widget->InitAnchors().GetOffScreenAnchors(edge), duration, delay);
}
inline void InFromCentre(engine::Sequence& sequence, ViewComponent* widget, float duration) {
    if (widget) In(sequence, widget, widget->InitAnchors().GetCenterAnchors(), duration);
}

// From wherever the widget stands to `to`.
inline void Out(engine::Sequence& sequence, ViewComponent* widget, const Anchors& to, float duration,
                float delay = 0.0f) {
    if (engine::UiRect* rect = widget ? widget->Rect() : nullptr)
        Ostrel::Helper::TweenHelper::TranslateAnchors(sequence, *rect, duration, to, delay, engine::Ease::OutExpo);
}
inline void OutTo(engine::Sequence& sequence, ViewComponent* widget, Edge edge, float duration, float delay = 0.0f) {
    if (widget) Out(sequence, widget, widget->InitAnchors().GetOffScreenAnchors(edge), duration, delay);
}
inline void OutToCentre(engine::Sequence& sequence, ViewComponent* widget, float duration) {
    if (widget) Out(sequence, widget, widget->InitAnchors().GetCenterAnchors(), duration);
}

// On show: from the previous screen's widget of the same type when that screen is alive and has one, otherwise
// in from `edge`.
template <class T>
void HandOverIn(engine::Sequence& sequence, const View& screen, T* widget, Edge edge, float duration,
                float delay = 0.0f) {
    if (!widget) return;
    T* before = nullptr;
    const View* previous = screen.PreviousView();
    if (previous && previous->TryGetViewComponent(before))
        In(sequence, widget, before->InitAnchors(), duration, delay);
    else
        InFrom(sequence, widget, edge, duration, delay);
}

// On hide: collapsed to its centre over `collapse` s when the next screen is alive and has a widget of the same
// type (which takes over from here), otherwise out to `edge` over `duration` s.
template <class T>
void HandOverOut(engine::Sequence& sequence, const View& screen, T* widget, Edge edge, float collapse,
                 float duration) {
    if (!widget) return;
    const View* next = screen.NextView();
    if (next && next->HasViewComponent<T>())
        OutToCentre(sequence, widget, collapse);
    else
        OutTo(sequence, widget, edge, duration);
}

}  // namespace ScreenSlides
