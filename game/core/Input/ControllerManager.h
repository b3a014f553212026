#pragma once
// The named control schemes of the scene; one is active at a time.

#include "engine/core/Component.h"
#include "game/core/Input/Controller.h"

#include <map>
#include <memory>
#include <string>

class ControllerManager : public engine::Component {
public:
    std::map<std::string, std::unique_ptr<Controller>, std::less<>> Controllers;
    Controller* ActiveController = nullptr;
    std::string ActiveControllerKey;

    // Activates the controller under `key` and deactivates every other; a key that names no controller
    // deactivates them all and leaves the recorded active controller as it was.
    void ActivateController(std::string_view key);
};
