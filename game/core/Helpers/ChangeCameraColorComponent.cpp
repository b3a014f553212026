/*
 * Applies the colour of one smoothing step to the camera and, if asked, updates the fog.
 */
#include "game/core/Helpers/ChangeCameraColorComponent.h"

#include "engine/render/RenderSettings.h"

void ChangeCameraColorComponent::WriteColor(const engine::Color& color) {
    CameraComponent->BackgroundColor = color;
    if (!ChangeFog) return;
    // The fog copies the main camera, so it ignores the colour just written when CameraComponent
    // is another camera.
    if (const engine::Camera* main = engine::Camera::Main())
        engine::RenderSettings::Current().FogColor = main->BackgroundColor;
}
