#pragma once
// Stands in for the victory and defeat screens' buttons until those screens exist:
//   a tap (or N) in WIN        next level, as the victory screen's next button does
//   a tap (or R) in LOSE       refuses the revive and returns to the menu, as the defeat screen does
// In debug builds only, W / L in PLAY or FINISH end the run won / lost (a developer cheat).
// A press the UI takes (a button under the finger) does not count as a tap.

#include "engine/core/Component.h"

class FlowDebugKeys : public engine::Component {
public:
    bool TapToStart = true;

    template <class V>
    void Visit(V& v) {
        v.Field("TapToStart", TapToStart);
    }

protected:
    void Update() override;
};
