#pragma once
// Eases the object's local position toward Destination (see SmoothedComponent).

#include "engine/core/Types.h"
#include "game/core/Helpers/SmoothedComponent.h"

class MoveObjectComponent final : public SmoothedComponent<MoveObjectComponent> {
public:
    // Starts as the local position at creation.
    engine::Vector3 Destination{0.0f};
    engine::Vector3 velocity{0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("Destination", Destination);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

protected:
    void Awake() override;

private:
    friend class SmoothedComponent<MoveObjectComponent>;
    bool Advance(float dt);
};
