#pragma once
// Turns the primary pointer into the three touch phases, checked every frame in the order TAP_ENTER, TAP_STAY,
// TAP_EXIT. Controllers attach their handlers to the phases.

#include "game/core/Flow/SingletonMB.h"
#include "game/core/Input/ControlInput.h"

#include <map>

class InputManager : public SingletonMB<InputManager> {
public:
    InputManager();

    std::map<ControlInputType, ControlInput>& Inputs() { return m_Inputs; }
    ControlInput& Input(ControlInputType type) { return m_Inputs.at(type); }
    void AllowAllInput(bool allowed);

protected:
    void Update() override;

private:
    std::map<ControlInputType, ControlInput> m_Inputs;
};
