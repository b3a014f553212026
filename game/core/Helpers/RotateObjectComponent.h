#pragma once
// Eases the object's local euler angles toward Orientation, each angle along its shorter arc (see
// SmoothedComponent). The angles are smoothed as stored values and written over the object each frame.

#include "engine/core/Types.h"
#include "game/core/Helpers/SmoothedComponent.h"

class RotateObjectComponent final : public SmoothedComponent<RotateObjectComponent> {
public:
    // Starts as the local euler angles at creation.
    engine::Vector3 Orientation{0.0f};
    float AngleX = 0.0f;
    float AngleY = 0.0f;
    float AngleZ = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float velocityZ = 0.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Orientation", Orientation);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

protected:
    void Awake() override;

private:
    friend class SmoothedComponent<RotateObjectComponent>;
    void Capture();
    bool Advance(float dt);
};
