#pragma once
// One phase of the primary pointer (press, hold, release): a test of whether it happens this frame and the
// notification raised with the pointer position (screen pixels, origin bottom-left) when it does and input is
// allowed. Main thread only.

#include "engine/core/Event.h"
#include "engine/core/Types.h"

#include <functional>

enum class ControlInputType { TAP_ENTER = 0, TAP_STAY = 1, TAP_EXIT = 2 };

class ControlInput {
public:
    ControlInput(bool isInputAllowed, std::function<bool()> triggerPredicate)
        : IsInputAllowed(isInputAllowed), TriggerPredicate(std::move(triggerPredicate)) {}

    bool IsInputAllowed;
    engine::Event<engine::Vector2> OnControlTriggered;
    std::function<bool()> TriggerPredicate;

    void CheckTrigger(const engine::Vector2& position) {
        if (IsInputAllowed && TriggerPredicate && TriggerPredicate()) OnControlTriggered.Raise(position);
    }
};
