#pragma once
// Stands in for the victory screen's next button until that screen exists (the menu and defeat screens have
// their own):
//   a tap (or N) in WIN        next level, as the victory screen's next button does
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
