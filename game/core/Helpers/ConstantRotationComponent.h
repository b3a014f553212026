#pragma once
// Spins the object: its world euler angles grow by Speed degrees per second (scaled time) until it is removed.
// Started and stopped again and again through play (a balance's glow on every reuse), so its memory is recycled.

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "game/core/Helpers/RecycledMemory.h"

class ConstantRotationComponent final : public engine::Component, public RecycledMemory<ConstantRotationComponent> {
public:
    engine::Vector3 Speed{0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("Speed", Speed);
    }

protected:
    void Update() override;
};
