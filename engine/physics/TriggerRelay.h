#pragma once
// Runs a designer event when something enters this object's trigger: the wiring of traps and markers that
// act on contact (a skull box's KillChisel, a marker's Show). Only colliders on the `Layers` mask count (every
// layer by default), so a trap can answer the chisel alone and not the shavings flying through it.
//
//     {"type": "TriggerRelay", "Layers": 1024,
//      "OnTrigger": [{"ref": "", "component": "SkullBox", "call": "KillChisel"}]}

#include "engine/content/DesignerEvent.h"
#include "engine/core/Component.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

class TriggerRelay : public Component {
public:
    DesignerEvent OnTrigger;
    LayerMask Layers = AllLayers;

    void OnTriggerEnter(Collider& other) override;

    template <class V>
    void Visit(V& v) {
        v.Field("OnTrigger", OnTrigger);
        v.Field("Layers", Layers);
    }
};

}  // namespace engine
