/*
 * Pairs each phase with its pointer test and polls them all with one position read per frame.
 */
#include "game/core/Input/InputManager.h"

#include "engine/input/Input.h"

InputManager::InputManager() {
    m_Inputs.try_emplace(ControlInputType::TAP_ENTER, true, [] { return engine::Input::PointerDown(); });
    m_Inputs.try_emplace(ControlInputType::TAP_STAY, true, [] { return engine::Input::PointerHeld(); });
    m_Inputs.try_emplace(ControlInputType::TAP_EXIT, true, [] { return engine::Input::PointerUp(); });
}

// Handlers stay connected; only the raising stops.
void InputManager::AllowAllInput(bool allowed) {
    for (auto& [type, input] : m_Inputs) input.IsInputAllowed = allowed;
}

void InputManager::Update() {
    const engine::Vector2 position = engine::Input::PointerPosition();
    // The map is sorted by enum value, which fixes the order of the phases.
    for (auto& [type, input] : m_Inputs) input.CheckTrigger(position);
}
