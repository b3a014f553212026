#pragma once
// Lights the bulbs of a finish curve as a shaving that reached FillRate of its height would, so a screenshot
// can show the lit curve without playing a level to its end (content/Scenes/Curve.json).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/course/BulbLightScript.h"

namespace app {

class CurveShowcase final : public engine::Component {
public:
    engine::Handle<BulbLightScript> Lights;
    float FillRate = 0.5f;

    template <class V>
    void Visit(V& v) {
        v.Field("Lights", Lights);
        v.Field("FillRate", FillRate);
    }

protected:
    // After the bulbs' own Start, which sets them waving.
    void Update() override;

private:
    bool m_Done = false;
};

}  // namespace app
