#pragma once
// Keeps the object's world orientation as it was when the component was made, whatever its parent does.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

class LockOrientation : public engine::Component {
public:
    engine::Vector3 InitEulerAngles{0.0f};

protected:
    void Awake() override { InitEulerAngles = GetTransform().EulerAngles(); }
    void Update() override { GetTransform().SetEulerAngles(InitEulerAngles); }
};
