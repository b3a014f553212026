#pragma once
// Turns its object about an axis at a steady rate (the sample scene's moving parts).

#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace app {

class Spinner final : public engine::Component {
public:
    engine::Vector3 Axis{0.0f, 1.0f, 0.0f};
    float DegreesPerSecond = 90.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Axis", Axis);
        v.Field("DegreesPerSecond", DegreesPerSecond);
    }

protected:
    void Update() override;
};

}  // namespace app
