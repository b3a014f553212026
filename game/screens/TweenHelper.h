#pragma once
// Slides of a widget's anchors inside a screen's show or hide sequence.

#include "engine/tween/Tweens.h"
#include "game/screens/Anchors.h"

namespace engine {
class UiRect;
}

namespace Ostrel::Helper {

class TweenHelper {
public:
    TweenHelper() = delete;

    // Inserts at `_Delay` the slide of both anchors from wherever they are when it begins to `_To`.
    static void TranslateAnchors(engine::Sequence& _Sequence, engine::UiRect& _Rect, float _Duration,
                                 const Anchors& _To, float _Delay, engine::Ease _Ease);
    // Puts the anchors on `_From` at once, then inserts the same slide to `_To`.
    static void TranslateAnchors(engine::Sequence& _Sequence, engine::UiRect& _Rect, float _Duration,
                                 const Anchors& _To, const Anchors& _From, float _Delay, engine::Ease _Ease);
};

}  // namespace Ostrel::Helper
