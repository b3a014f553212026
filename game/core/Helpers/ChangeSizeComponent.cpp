/*
 * Moves the size one smoothing step per call and returns true when it has arrived or the rectangle
 * is gone.
 */
#include "game/core/Helpers/ChangeSizeComponent.h"

#include "engine/core/Math.h"

bool ChangeSizeComponent::Advance(float dt) {
    engine::UiRect* rect = RectT.Get();
    if (!rect) return true;
    const engine::Vector2 current{rect->Width(), rect->Height()};
    rect->SetSize(engine::Math::SmoothDamp(current, NewSize, velocity, SmoothTime, dt));
    // The reach test reads the rectangle of this component's own object.
    const engine::UiRect* own = engine::UiRect::Of(GetObject());
    if (!own) own = rect;
    // Both axes count as one distance: being 0.008 off in width and height gives about 0.0113, so
    // the easing goes on.
    if (glm::length(NewSize - engine::Vector2{own->Width(), own->Height()}) > 0.01f) return false;
    rect->SetSize(NewSize);
    return true;
}
