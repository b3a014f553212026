#pragma once
// Keeps its object at an offset from a target object, after everything has moved in the frame.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"

namespace app {

class Follower final : public engine::Component {
public:
    engine::Handle<engine::Object> Target;
    engine::Vector3 Offset{0.0f, 1.0f, 0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("Target", Target);
        v.Field("Offset", Offset);
    }

protected:
    void Start() override;
    void LateUpdate() override;
};

}  // namespace app
