/*
 * Switches controllers in one pass in key order, so the new one may attach before the old one
 * detaches.
 */
#include "game/core/Input/ControllerManager.h"

void ControllerManager::ActivateController(std::string_view key) {
    for (auto& [name, controller] : Controllers) {
        if (!controller) continue;
        if (name == key) {
            controller->ActiveListeners(true);
            ActiveController = controller.get();
            ActiveControllerKey = name;
        } else if (controller->IsActive) {
            controller->ActiveListeners(false);
        }
    }
}
