#pragma once
// Eases a camera's background colour toward NewColor; with ChangeFog the scene's fog follows the main camera's
// background colour (see ColorSmoothedComponent).

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "game/core/Helpers/ColorSmoothedComponent.h"

class ChangeCameraColorComponent final : public ColorSmoothedComponent<ChangeCameraColorComponent> {
public:
    engine::Handle<engine::Camera> CameraComponent;
    bool ChangeFog = false;

    template <class V>
    void Visit(V& v) {
        v.Field("CameraComponent", CameraComponent);
        v.Field("NewColor", NewColor);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
        v.Field("ChangeFog", ChangeFog);
    }

private:
    friend class ColorSmoothedComponent<ChangeCameraColorComponent>;
    bool HasTarget() const { return static_cast<bool>(CameraComponent); }
    engine::Color ReadColor() const { return CameraComponent->BackgroundColor; }
    void WriteColor(const engine::Color& color);
};
