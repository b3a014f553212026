#pragma once
// A named set of touch-phase handlers that attach to the input manager and detach from it as a whole (the
// chisel switches between its control schemes this way). A controller is dropped together with its handlers.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/core/Input/ControlInput.h"

#include <functional>
#include <map>

class InputManager;

class Controller {
public:
    using Handler = std::function<void(const engine::Vector2&)>;

    explicit Controller(std::map<ControlInputType, Handler> controls);
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    engine::Handle<::InputManager> InputManager;
    bool IsActive = false;

    // Attaches (true) or detaches (false) every handler; nothing when already in that state.
    Controller& ActiveListeners(bool active);

private:
    std::map<ControlInputType, Handler> m_Controls;
    std::map<ControlInputType, engine::Connection> m_Actions;
};
