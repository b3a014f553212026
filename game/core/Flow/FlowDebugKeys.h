#pragma once
// Developer keys that walk the game flow before the chisel, the course and the screens exist to do it:
//   a tap (or Space) in IDLE   starts the run, as the menu's start button does
//   W / L in PLAY or FINISH    ends the run won / lost (Objective::NotifyWin / NotifyLose at the chisel's z)
//   N in WIN                   next level, as the victory screen's next button does
//   R in LOSE                  refuses the revive and returns to the menu, as the defeat screen does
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
