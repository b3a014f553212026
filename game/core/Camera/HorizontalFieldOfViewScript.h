#pragma once
// Keeps the camera's horizontal field of view whatever the screen's aspect ratio, never going below a minimum
// vertical field, with a smoothed zoom (1: none; 2: half the field). The field is recomputed only when the
// aspect, the horizontal field or the current zoom changed.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Camera;
}

class HorizontalFieldOfViewScript : public engine::Component {
public:
    float HorizontalFieldOfView = 60.0f;
    float MinVerticalFielOfView = 0.0f;
    float Zoom = 1.0f;
    float ZoomSmoothTime = 1.0f;
    engine::Handle<engine::Camera> MainCamera;
    float PreviousAspect = 0.0f;
    float PreviousHorizontalFieldOfView = 0.0f;
    float PreviousZoom = 0.0f;
    float CurrentZoom = 1.0f;
    float ZoomVelocity = 0.0f;

    // The vertical field (degrees) that shows `horizontalDegrees` across a screen of `aspect` (width / height),
    // at least `minVerticalDegrees`, divided by `zoom`.
    static float VerticalFieldOfView(float horizontalDegrees, float aspect, float minVerticalDegrees, float zoom);

    template <class V>
    void Visit(V& v) {
        v.Field("HorizontalFieldOfView", HorizontalFieldOfView);
        v.Field("MinVerticalFielOfView", MinVerticalFielOfView);
        v.Field("Zoom", Zoom);
        v.Field("ZoomSmoothTime", ZoomSmoothTime);
    }

protected:
    void Awake() override { CurrentZoom = Zoom; }
    void Update() override;
};
