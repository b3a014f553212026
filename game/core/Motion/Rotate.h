#pragma once
// Spins the object about its own axes by eulerAngles * speed degrees per second (scaled time).

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

class Rotate : public engine::Component {
public:
    float speed = 1.0f;
    engine::Vector3 eulerAngles{0.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("speed", speed);
        v.Field("eulerAngles", eulerAngles);
    }

protected:
    void Update() override {
        GetTransform().Rotate(eulerAngles * speed * engine::Time::DeltaTime(), engine::Space::Self);
    }
};
