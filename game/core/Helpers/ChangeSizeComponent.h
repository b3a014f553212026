/*
 * Holds the rectangle, the goal and the running velocity of a size animation; the base drives it
 * through Advance, whose result tells whether it is done.
 */
#pragma once
// Eases a UI rectangle's size (width, height) toward NewSize (see SmoothedComponent).

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/UiRect.h"
#include "game/core/Helpers/SmoothedComponent.h"

class ChangeSizeComponent final : public SmoothedComponent<ChangeSizeComponent> {
public:
    engine::Handle<engine::UiRect> RectT;
    engine::Vector2 NewSize{0.0f};
    // SmoothDamp updates this on each step and needs it again on the next; resetting it midway
    // would make the motion jerk.
    engine::Vector2 velocity{0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("RectT", RectT);
        v.Field("NewSize", NewSize);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

private:
    friend class SmoothedComponent<ChangeSizeComponent>;
    bool Advance(float dt);
};
