/*
 * Adds anchor slides to a caller's sequence as two tweens with the same delay, duration and
 * easing, so both corners move together.
 */
#include "game/screens/TweenHelper.h"

#include "engine/ui/UiTweens.h"

namespace Ostrel::Helper {

void TweenHelper::TranslateAnchors(engine::Sequence& _Sequence, engine::UiRect& _Rect, float _Duration,
                                   const Anchors& _To, float _Delay, engine::Ease _Ease) {
    _Sequence.Insert(_Delay, engine::TweenAnchorMin(_Rect, _To.Min(), _Duration).SetEase(_Ease));
    _Sequence.Insert(_Delay, engine::TweenAnchorMax(_Rect, _To.Max(), _Duration).SetEase(_Ease));
}

void TweenHelper::TranslateAnchors(engine::Sequence& _Sequence, engine::UiRect& _Rect, float _Duration,
                                   const Anchors& _To, const Anchors& _From, float _Delay, engine::Ease _Ease) {
    // With a delay of 0.5 the widget already waits at `_From` during those 0.5 seconds.
    _Rect.SetAnchors(_From.Min(), _From.Max());
    TranslateAnchors(_Sequence, _Rect, _Duration, _To, _Delay, _Ease);
}

}  // namespace Ostrel::Helper
