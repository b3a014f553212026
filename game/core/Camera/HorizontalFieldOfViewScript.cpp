/*
 * Keeps a camera's horizontal view angle steady across screen shapes by deriving the vertical
 * angle from the aspect ratio, with a smoothed zoom on top.
 */
#include "game/core/Camera/HorizontalFieldOfViewScript.h"

#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <cmath>

float HorizontalFieldOfViewScript::VerticalFieldOfView(float horizontalDegrees, float aspect, float minVerticalDegrees,
                                                       float zoom) {
    using engine::Math::Deg2Rad;
    using engine::Math::Rad2Deg;
    // For 90 degrees at aspect 2, tan 45 / 2 = 0.5, whose arctangent doubled is about 53.1. A
    // minimum of 60 would replace it, and zoom 2 then gives 30: zoom comes last and can go below
    // the minimum.
    float vertical = 2.0f * std::atan(std::tan(horizontalDegrees * Deg2Rad / 2.0f) / aspect);
    if (vertical * Rad2Deg < minVerticalDegrees) vertical = minVerticalDegrees * Deg2Rad;
    return vertical / zoom * Rad2Deg;
}

void HorizontalFieldOfViewScript::Update() {
    if (!MainCamera) MainCamera = GetComponent<engine::Camera>();
    engine::Camera* camera = MainCamera.Get();
    if (!camera) return;

    // Snapping ends the approach, so the equality test below can succeed and skip the camera
    // write.
    if (std::abs(CurrentZoom - Zoom) <= 0.001f)
        CurrentZoom = Zoom;
    else
        CurrentZoom = engine::Math::SmoothDamp(CurrentZoom, Zoom, ZoomVelocity, ZoomSmoothTime, engine::Time::DeltaTime());

    const float aspect = camera->Aspect();
    if (aspect == PreviousAspect && HorizontalFieldOfView == PreviousHorizontalFieldOfView &&
        CurrentZoom == PreviousZoom)
        return;
    PreviousAspect = aspect;
    PreviousHorizontalFieldOfView = HorizontalFieldOfView;
    PreviousZoom = CurrentZoom;
    if (aspect <= 0.0f || CurrentZoom <= 0.0f) return;
    camera->FieldOfView = VerticalFieldOfView(HorizontalFieldOfView, aspect, MinVerticalFielOfView, CurrentZoom);
}
