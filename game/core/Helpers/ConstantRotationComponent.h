#pragma once
// Spins the object: its world euler angles grow by Speed degrees per second (scaled time) until it is removed.

#include "engine/core/Component.h"
#include "engine/core/Types.h"

class ConstantRotationComponent final : public engine::Component {
public:
    engine::Vector3 Speed{0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("Speed", Speed);
    }

protected:
    void Update() override;
};
