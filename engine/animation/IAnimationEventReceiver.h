#pragma once
// A component that reacts to events placed in animation clips. The animator calls every receiver on its own
// object with the event's function name; each handles the names it knows:
//
//     bool OnAnimationEvent(std::string_view function) override {
//         if (function == "ChestOpened") { m_Chest->Opened(); return true; }
//         return false;
//     }

#include <string_view>

namespace engine {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // True when the receiver knows `function`; an event nobody knows is reported once per animator.
    virtual bool OnAnimationEvent(std::string_view function) = 0;
};

}  // namespace engine
