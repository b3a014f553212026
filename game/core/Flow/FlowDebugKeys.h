#pragma once
// In debug builds only, W / L in PLAY or FINISH end the run won / lost (a developer cheat). Every screen,
// the victory screen included, has its own buttons to lead on.

#include "engine/core/Component.h"

class FlowDebugKeys : public engine::Component {
protected:
    void Update() override;
};
