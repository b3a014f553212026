/*
 * Holds the target and the velocity carried between steps; the base's empty Capture is enough, as
 * Advance reads the live scale.
 */
#pragma once
// Eases the object's local scale toward NewScale (see SmoothedComponent).

#include "engine/core/Types.h"
#include "game/core/Helpers/SmoothedComponent.h"

class ScaleObjectComponent final : public SmoothedComponent<ScaleObjectComponent> {
public:
    engine::Vector3 NewScale{1.0f};
    engine::Vector3 velocity{0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("NewScale", NewScale);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

private:
    // Lets the base's Step call the private Advance.
    friend class SmoothedComponent<ScaleObjectComponent>;
    bool Advance(float dt);
};
