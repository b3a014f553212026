#pragma once
// A trigger at the end of the finish element: the chisel that gets there wins the level (in PLAY too, a
// level whose finish line it reached without throwing), unless its finish line was switched off. Only the
// chisel's front counts, not its body or a shaving it holds.

#include "engine/core/Component.h"

class EndOfTheRoadScript : public engine::Component {
public:
    bool Stopped = false;

    template <class V>
    void Visit(V& v) {
        v.Field("Stopped", Stopped);
    }

    void OnTriggerEnter(engine::Collider& other) override;
    // The collider is the chisel's front trigger.
    static bool IsChiselFront(const engine::Collider& other);
};
