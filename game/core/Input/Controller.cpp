/*
 * Links each stored handler to the input manager's event of the same phase and keeps the
 * connections in m_Actions, whose clearing detaches them all.
 */
#include "game/core/Input/Controller.h"

#include "engine/core/Log.h"
#include "game/core/Input/InputManager.h"

Controller::Controller(std::map<ControlInputType, Handler> controls)
    : InputManager(::InputManager::Instance()), m_Controls(std::move(controls)) {}

Controller& Controller::ActiveListeners(bool active) {
    if (active == IsActive) return *this;
    IsActive = active;
    if (!active) {
        m_Actions.clear();
        return *this;
    }
    ::InputManager* input = InputManager.Get();
    if (!input) {
        engine::Log::Error("A controller was activated without an input manager in the scene");
        return *this;
    }
    for (auto& [type, handler] : m_Controls) {
        auto it = input->Inputs().find(type);
        if (it == input->Inputs().end()) continue;
        // The lambda refers to the handler inside m_Controls; m_Actions is declared later, so it
        // is destroyed before the handlers.
        m_Actions[type] = it->second.OnControlTriggered.Connect(
            [&handler](engine::Vector2 position) { handler(position); });
    }
    return *this;
}
